/*
 * Turns a module name into a path, reads that file, decrypts and unzips it as configured, and
 * leaves the compiled chunk on the Lua stack. setXXTeaKey stores the key and registers
 * xxtea_lua_loader, which goes through loadModule to loadData for each module. Key and compression
 * flag are static and read again at every load, so they must be set before the modules that depend
 * on them are required.
 */
#include "lua/XXTeaLuaLoader.h"
#include "engine/base/Log.h"
#include "engine/base/XXTea.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ZipReader.h"
#include "engine/script/LuaEngine.h"
#include <lua.hpp>
#include <cstring>
#include <vector>

char* XXTeaLuaLoader::mKey = nullptr;
bool XXTeaLuaLoader::mCompressed = false;

namespace {

// Registry field that marks a Lua state as having the loader, so later key changes do not add it
// twice.
const char* const kLoaderInstalled = "elf.xxtea_loader";

// Everything that owns memory happens here and in loadData, so that the Lua
// error raised by the caller never jumps over a destructor. Pushes the chunk
// (returns 0), a text for `require` to collect (returns 1) or an error message
// (returns 2).
int loadModule(lua_State* L, const char* moduleName) {
    std::string file = XXTeaLuaLoader::fileNameForModule(moduleName);
    std::vector<uint8_t> data = engine::FileUtils::getInstance()->getFileData(file, "rb");
    engine::log("[Lua]:load %s.", file.c_str());
    if (data.empty()) {
        engine::log("can not get file data of %s", file.c_str());
        lua_pushfstring(L, "\n\tcan not get file data of %s", file.c_str());
        return 1;
    }

    return XXTeaLuaLoader::loadData(L, moduleName, file.c_str(), data.data(), data.size());
}

} // namespace

std::string XXTeaLuaLoader::fileNameForModule(const char* moduleName) {
    std::string name = moduleName ? moduleName : "";
    size_t pos = name.rfind(".lua");
    // Has to come before dots turn into slashes, or the suffix would no longer be found.
    if (pos != std::string::npos) name.erase(pos);
    for (char& c : name)
        if (c == '.') c = '/';
    name += ".lua";
    return name;
}

void XXTeaLuaLoader::setXXTeaKey(const char* key) {
    // Frees the old copy, so a pointer obtained earlier from getXXTeaKey is invalid after this
    // call.
    delete[] mKey;
    mKey = nullptr;
    if (key) {
        size_t n = strlen(key);
        mKey = new char[n + 1];
        memcpy(mKey, key, n + 1);
    }
    engine::LuaEngine* engine = engine::LuaEngine::defaultEngine();
    if (!engine) return;
    lua_State* L = engine->getLuaState();
    lua_getfield(L, LUA_REGISTRYINDEX, kLoaderInstalled);
    bool installed = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (!installed) {
        engine->addLuaLoader(xxtea_lua_loader);
        lua_pushboolean(L, 1);
        lua_setfield(L, LUA_REGISTRYINDEX, kLoaderInstalled);
    }
}


int XXTeaLuaLoader::loadData(lua_State* L, const char* moduleName, const char* file, const uint8_t* data,
                             size_t size) {
    const char* key = XXTeaLuaLoader::mKey;
    const bool compressed = XXTeaLuaLoader::mCompressed;
    std::string problem;
    std::vector<uint8_t> plain;
    // These two describe the output of the last stage that ran; the vectors own the memory behind
    // them.
    const uint8_t* bytes = data;
    size_t length = size;

    if (key) {
        size_t plainLen = 0;
        if (!engine::xxtea::decrypt(data, size, reinterpret_cast<const uint8_t*>(key), strlen(key),
                                    plain, plainLen)) {
            problem = "decryption failed";
        } else {
            bytes = plain.data();
            length = plainLen;
        }
    }

    // Declared outside the branch because bytes may point into it until the chunk is compiled.
    std::vector<uint8_t> unpacked;
    if (problem.empty() && compressed) {
        engine::ZipReader zip;
        if (!zip.openData(bytes, length)) {
            problem = "not a zip archive";
        } else if (!zip.readFirstEntry(unpacked)) {
            problem = "zip archive has no readable entry";
        } else {
            bytes = unpacked.data();
            length = unpacked.size();
        }
    }

    if (problem.empty()) {
        if (luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes), length, file) == 0) return 0;
        // Copied before the pop, since Lua may free the text once it leaves the stack; a
        // non-string error value becomes an empty message.
        problem = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
    }

    const char* format = key ? (compressed ? "error loading key&zip module %s from file %s :\n\t%s"
                                           : "error loading key module %s from file %s :\n\t%s")
                             : (compressed ? "error loading zip module %s from file %s :\n\t%s"
                                           : "error loading2 module %s from file %s :\n\t%s");
    lua_pushfstring(L, format, moduleName, file, problem.c_str());
    return 2;
}

const char* XXTeaLuaLoader::getXXTeaKey() { return mKey; }

int XXTeaLuaLoader::xxtea_lua_loader(lua_State* L) {
    const char* moduleName = luaL_checkstring(L, 1);
    // No object with a destructor is alive here, so lua_error may jump out. Codes 0 and 1 both
    // leave one value to return, the chunk or the text.
    if (loadModule(L, moduleName) == 2) return lua_error(L);
    return 1;
}
