/*
 * Fills package.preload with a loader for the two native cores and for each script module in a
 * table, so none is opened until a script first requires it. Requiring socket.core also runs the
 * registered extensions on the new module table, so an extension has to be added before that. The
 * extension list is shared by the whole process.
 */
#include "lua/SocketScripts.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>
#include <vector>

#ifndef ELF_LUA_SCRIPT_DIR
#define ELF_LUA_SCRIPT_DIR "/usr/share/lua/5.1"
#endif

extern "C" {
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace {

std::vector<lua_CFunction>& coreExtensions() {
    static std::vector<lua_CFunction> list;
    return list;
}

int openSocketCore(lua_State* L) {
    int n = lua_gettop(L);
    lua_pushcfunction(L, luaopen_socket_core);
    for (int i = 1; i <= n; ++i) lua_pushvalue(L, i);
    lua_call(L, n, 1);
    for (lua_CFunction ext : coreExtensions()) {
        lua_pushcfunction(L, ext);
        // lua_call pops the copy and drops results, leaving the module table on top for the next
        // extension.
        lua_pushvalue(L, -2);
        lua_call(L, 1, 0);
    }
    return 1;
}

// Loads one of the library's script modules from its installed file; the
// file is named by the upvalue.
int loadScriptModule(lua_State* L) {
    const char* file = lua_tostring(L, lua_upvalueindex(1));
    if (luaL_loadfile(L, file) != 0) return lua_error(L);
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    return 1;
}

const char* const kScriptModules[][2] = {
    {"socket", "socket.lua"},          {"ltn12", "ltn12.lua"},
    {"mime", "mime.lua"},              {"socket.url", "socket/url.lua"},
    {"socket.http", "socket/http.lua"}, {"socket.tp", "socket/tp.lua"},
    {"socket.ftp", "socket/ftp.lua"},  {"socket.smtp", "socket/smtp.lua"},
    {"socket.headers", "socket/headers.lua"}, {"socket.mbox", "socket/mbox.lua"},
};

} // namespace

void SocketScripts::addCoreExtension(lua_CFunction extension) {
    for (lua_CFunction e : coreExtensions())
        if (e == extension) return;
    coreExtensions().push_back(extension);
}

int luaopen_socket_scripts(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, openSocketCore);
    lua_setfield(L, -2, "socket.core");
    lua_pushcfunction(L, luaopen_mime_core);
    lua_setfield(L, -2, "mime.core");
    lua_newtable(L); // the names made reachable, returned to the caller
    int i = 1;
    for (const auto& m : kScriptModules) {
        lua_pushfstring(L, "%s/%s", ELF_LUA_SCRIPT_DIR, m[1]);
        lua_pushcclosure(L, loadScriptModule, 1);
        // The closure is on top, the list at -2 and preload at -3; "socket.url" gets the loader
        // for socket/url.lua.
        lua_setfield(L, -3, m[0]);
        lua_pushstring(L, m[0]);
        lua_rawseti(L, -2, i++);
    }
    // The list takes the slot of package, then the pop drops preload, so only the list remains.
    lua_replace(L, -3);
    lua_pop(L, 1);
    return 1;
}
