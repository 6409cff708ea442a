#include "lua/Lua_extends.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/ScriptTypes.h"
#include "network/BlockSocket.h"
#include <lua.hpp>

extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lfs(lua_State* L);
}

namespace {

const char* const kOpenedFlag = "elf.extensions_opened";

// Calls an opener the way `require` would and files its result under `name`
// in package.loaded (when it returned something).
void openModule(lua_State* L, lua_CFunction opener, const char* name) {
    int top = lua_gettop(L);
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        engine::log("[LUA ERROR] %s", lua_tostring(L, -1));
        lua_settop(L, top);
        return;
    }
    if (!lua_isnil(L, -1)) {
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "loaded");
        lua_pushvalue(L, -3);
        lua_setfield(L, -2, name);
    }
    lua_settop(L, top);
}

void preload(lua_State* L, const char* name, lua_CFunction opener) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

// os.clock reads the engine's processor clock, which follows a fixed frame step
// when the host runs one; os.time and os.date stay on the calendar.
int osClock(lua_State* L) {
    lua_pushnumber(L, engine::Clock::processorClockSeconds());
    return 1;
}

void replaceOsClock(lua_State* L) {
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, osClock);
        lua_setfield(L, -2, "clock");
    }
    lua_pop(L, 1);
}

// Every state the engine makes gets the bindings and extensions, so a script
// engine created later (after a host removed the first one) is complete too.
int openEverything(lua_State* L) {
    Lua_extends::openOn(L);
    return 0;
}

} // namespace

void Lua_extends::openOn(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kOpenedFlag);
    bool opened = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (opened) return;
    lua_pushboolean(L, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, kOpenedFlag);

    replaceOsClock(L);
    tolua_engine_open(L);

    tolua_elf_open(L);
    luaopen_Vesk(L);
    lua_settop(L, 0);
    openModule(L, luaopen_cjson_safe, "cjson.safe");
    preload(L, "cjson", luaopen_cjson);
    openModule(L, luaopen_lfs, "lfs");
    openModule(L, luaopen_luacurl, "luacurl");
    openModule(L, luaopen_LuaXML_lib, "LuaXML_lib");
    BlockSocket::install();
    openModule(L, luaopen_socket_scripts, "socket_scripts");
    openModule(L, luaopen_snapshot, "snapshot");
    engine::script::installClassLookup(L);
    lua_settop(L, 0);
}

bool Lua_extends::init_lua_extends() {
    engine::LuaEngine::addStateOpener(openEverything);
    engine::LuaEngine* e = engine::LuaEngine::defaultEngine();
    if (e) openOn(e->getLuaState());
    return true;
}
