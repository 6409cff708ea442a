// Script module files from untrusted bytes: decrypted with the script key,
// unpacked as a zip archive and loaded as a chunk (never run), under each of
// the four loader settings picked by the first byte.
//
//   fuzz_modules -close_fd_mask=2 NEW_CORPUS fuzz/modules/corpus
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include "lua/XXTeaLuaLoader.h"
#include <lua.hpp>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lua_State* L = [] {
        XXTeaLuaLoader::setXXTeaKey(nullptr);
        return engine::LuaEngine::defaultEngine()->getLuaState();
    }();
    if (size == 0) return 0;
    XXTeaLuaLoader::mCompressed = (data[0] & 1) != 0;
    XXTeaLuaLoader::setXXTeaKey((data[0] & 2) ? "fz4k" : nullptr);
    XXTeaLuaLoader::loadData(L, "fuzz.module", "fuzz/module.lua", data + 1, size - 1);
    lua_settop(L, 0);
    return 0;
}
