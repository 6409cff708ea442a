// The "snapshot" module: snapshot() walks everything reachable from the
// registry and the globals and returns a table from each reachable table,
// function, userdata and thread (as a light userdata of its address, so the
// result keeps nothing alive) to "<type> <path>", where path says how it was
// first reached: "_G.config.items[3]", "registry.elf.handlers[7]", ...
// Comparing two snapshots shows what was created and is still referenced.
#include "lua/Lua_extends.h"
#include <lua.hpp>
#include <string>

namespace {

constexpr size_t kMaxPath = 160;

bool collectable(int type) {
    return type == LUA_TTABLE || type == LUA_TFUNCTION || type == LUA_TUSERDATA || type == LUA_TTHREAD;
}

// Stack: [1] result (address -> description), [2] queue of objects,
// [3] queue of their paths. The object to look at is on top.
struct Walker {
    lua_State* L;
    int result, queue, paths;
    int count = 0;

    std::string keyText(int keyIndex) {
        switch (lua_type(L, keyIndex)) {
        case LUA_TSTRING: {
            const char* s = lua_tostring(L, keyIndex);
            return std::string(".") + s;
        }
        case LUA_TNUMBER: {
            char buf[48];
            snprintf(buf, sizeof buf, "[%.14g]", lua_tonumber(L, keyIndex));
            return buf;
        }
        case LUA_TBOOLEAN: return lua_toboolean(L, keyIndex) ? "[true]" : "[false]";
        default: {
            char buf[64];
            snprintf(buf, sizeof buf, "[%s: %p]", lua_typename(L, lua_type(L, keyIndex)), lua_topointer(L, keyIndex));
            return buf;
        }
        }
    }

    // Records the value on top (then pops it) when it is new.
    void visit(const std::string& path) {
        int type = lua_type(L, -1);
        if (!collectable(type)) {
            lua_pop(L, 1);
            return;
        }
        const void* p = lua_topointer(L, -1);
        lua_pushlightuserdata(L, const_cast<void*>(p));
        lua_rawget(L, result);
        bool seen = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (seen || lua_rawequal(L, -1, result) || lua_rawequal(L, -1, queue) || lua_rawequal(L, -1, paths)) {
            lua_pop(L, 1);
            return;
        }
        std::string shown = path.size() > kMaxPath ? path.substr(0, kMaxPath) + "..." : path;
        lua_pushlightuserdata(L, const_cast<void*>(p));
        lua_pushfstring(L, "%s %s", lua_typename(L, type), shown.c_str());
        lua_rawset(L, result);
        ++count;
        lua_rawseti(L, queue, count);
        lua_pushlstring(L, shown.data(), shown.size());
        lua_rawseti(L, paths, count);
    }

    void expand(int index) {
        lua_rawgeti(L, queue, index);
        lua_rawgeti(L, paths, index);
        std::string path = lua_tostring(L, -1);
        lua_pop(L, 1);
        int obj = lua_gettop(L);
        int type = lua_type(L, obj);
        if (lua_getmetatable(L, obj)) visit(path + ".(metatable)");
        if (type == LUA_TTABLE) {
            lua_pushnil(L);
            while (lua_next(L, obj)) {
                std::string k = keyText(-2);
                visit(path + k);
                lua_pushvalue(L, -1); // the key itself may be an object
                visit(path + ".(key)" + k);
            }
        } else if (type == LUA_TFUNCTION) {
            for (int i = 1;; ++i) {
                const char* name = lua_getupvalue(L, obj, i);
                if (!name) break;
                visit(path + ".(upvalue " + (*name ? name : "?") + ")");
            }
            lua_getfenv(L, obj);
            visit(path + ".(env)");
        } else if (type == LUA_TUSERDATA) {
            lua_getfenv(L, obj);
            visit(path + ".(env)");
        }
        lua_settop(L, obj - 1);
    }
};

int snapshot(lua_State* L) {
    lua_settop(L, 0);
    lua_newtable(L);
    lua_newtable(L);
    lua_newtable(L);
    Walker w{L, 1, 2, 3};
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    w.visit("_G");
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    w.visit("registry");
    for (int i = 1; i <= w.count; ++i) {
        if (!lua_checkstack(L, 16)) break;
        w.expand(i);
    }
    lua_settop(L, 1);
    return 1;
}

} // namespace

int luaopen_snapshot(lua_State* L) {
    lua_pushcfunction(L, snapshot);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "snapshot");
    return 1;
}
