#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

// Module loader for `require`: reads "a/b.lua" for the module a.b, decrypts it
// with the script key when one is set, unpacks the first zip entry when modules
// are compressed, and loads the chunk.
class XXTeaLuaLoader {
public:
    // Null when modules are not encrypted. Owned copy.
    static char* mKey;
    static bool mCompressed;

    // Replaces the key (a null key switches decryption off). Makes sure a script
    // engine exists and that its module loaders include this one.
    static void setXXTeaKey(const char* key);
    static const char* getXXTeaKey();
    static int xxtea_lua_loader(lua_State* L);

    // Decrypts, unpacks and loads a module's bytes under the current settings.
    // Pushes the chunk and returns 0, or pushes the loader's error message and
    // returns 2. Raises no Lua error itself.
    static int loadData(lua_State* L, const char* moduleName, const char* file, const uint8_t* data, size_t size);

    // The file a module name is read from: "ui.main" and "ui.main.lua" give "ui/main.lua".
    static std::string fileNameForModule(const char* moduleName);
};
