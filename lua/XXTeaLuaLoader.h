#pragma once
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

    // The file a module name is read from: "ui.main" and "ui.main.lua" give "ui/main.lua".
    static std::string fileNameForModule(const char* moduleName);
};
