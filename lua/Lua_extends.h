#pragma once

struct lua_State;

// Opens every script extension on the default script engine's state, in a
// fixed order: the framework and controller bindings, then the JSON, file
// system, curl, XML, socket and snapshot libraries.
class Lua_extends {
public:
    // Always true. Creates the default engine when none is installed; safe to
    // call again (each state is opened once).
    static bool init_lua_extends();
    // The same on a given state (tests open fresh states this way).
    static void openOn(lua_State* L);
};

// Openers of the extensions (each leaves its module table on the stack and returns 1).
int luaopen_luacurl(lua_State* L);
int luaopen_LuaXML_lib(lua_State* L);
int luaopen_socket_scripts(lua_State* L);
int luaopen_snapshot(lua_State* L);
int tolua_engine_open(lua_State* L);
int tolua_elf_open(lua_State* L);
int luaopen_elf(lua_State* L);
int tolua_Vesk_open(lua_State* L);
int luaopen_Vesk(lua_State* L);
