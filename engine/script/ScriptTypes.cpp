#include "engine/script/ScriptTypes.h"
#include "engine/base/Ref.h"
#include "engine/script/ToluaBridge.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstring>
#include <typeinfo>
#include <vector>

namespace engine {
namespace script {

namespace {

struct ClassCaster {
    const char* type;
    RefCaster cast;
    RefUpcaster up;
};

// Append-only, so an index stays valid for the process.
std::vector<ClassCaster>& casters() {
    static std::vector<ClassCaster> list;
    return list;
}

// Registry table: dynamic type (its type_info, as light userdata) -> index
// into casters() of its most derived bound class, or -1 when there is none.
const char* const kDerivedCache = "elf.derived";

// True when the state's class `derived` lists `base` among its bases.
bool isSubtype(lua_State* L, const char* derived, const char* base) {
    if (std::strcmp(derived, base) == 0) return true;
    int top = lua_gettop(L);
    bool result = false;
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
    if (lua_istable(L, -1)) {
        luaL_getmetatable(L, derived);
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, base);
            result = lua_toboolean(L, -1) != 0;
        }
    }
    lua_settop(L, top);
    return result;
}

bool isKnownType(lua_State* L, const char* type) {
    luaL_getmetatable(L, type);
    bool known = lua_istable(L, -1);
    lua_pop(L, 1);
    return known;
}

// The bound class the object is that every other bound class it is derives
// from; -1 when none stands out (two unrelated bound chains).
int findMostDerived(lua_State* L, Ref* object) {
    std::vector<int> matches;
    const std::vector<ClassCaster>& list = casters();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].cast(object) && isKnownType(L, list[i].type)) matches.push_back(static_cast<int>(i));
    }
    int best = -1;
    size_t bestBases = 0;
    bool tie = false;
    for (int candidate : matches) {
        size_t bases = 0;
        for (int other : matches) {
            if (other != candidate && isSubtype(L, list[candidate].type, list[other].type)) ++bases;
        }
        if (best < 0 || bases > bestBases) {
            best = candidate;
            bestBases = bases;
            tie = false;
        } else if (bases == bestBases) {
            tie = true;
        }
    }
    return tie ? -1 : best;
}

int cachedMostDerived(lua_State* L, Ref* object) {
    const void* key = &typeid(*object);
    lua_getfield(L, LUA_REGISTRYINDEX, kDerivedCache);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kDerivedCache);
    }
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, -2);
    int index;
    if (lua_isnumber(L, -1)) {
        index = static_cast<int>(lua_tointeger(L, -1));
        lua_pop(L, 2);
        return index;
    }
    lua_pop(L, 1);
    index = findMostDerived(L, object);
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_pushinteger(L, index);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return index;
}

// Registry table: table -> { name -> forms } for overloaded names only; weak
// keys so that it keeps no table alive.
const char* const kOverloads = "elf.overloads";

void pushOverloads(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, kOverloads);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_newtable(L);
        lua_pushliteral(L, "k");
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kOverloads);
    }
}

// The caster of a bound class by name; a "const " in front names the same class.
const ClassCaster* casterNamed(const char* type) {
    if (!type) return nullptr;
    if (std::strncmp(type, "const ", 6) == 0) type += 6;
    for (const ClassCaster& c : casters())
        if (std::strcmp(c.type, type) == 0) return &c;
    return nullptr;
}

// The class name tolua gave the value at `index` (its metatable's name), or null.
const char* typeNameOf(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) return nullptr;
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* name = lua_tostring(L, -1); // the registry keeps the string alive
    lua_pop(L, 1);
    return name;
}

int checkedCast(lua_State* L) {
    const char* type = lua_tostring(L, 2);
    if (!type) return luaL_error(L, "tolua.cast: the type must be a name, got %s", luaL_typename(L, 2));
    if (!isKnownType(L, type)) return luaL_error(L, "tolua.cast: unknown type '%s'", type);
    // An engine object goes only to a class it is, seen at the address its
    // script value holds. A value whose object is gone holds no address.
    if (lua_type(L, 1) == LUA_TUSERDATA) {
        const ClassCaster* from = casterNamed(typeNameOf(L, 1));
        const ClassCaster* to = casterNamed(type);
        void* address = from && to ? *static_cast<void**>(lua_touserdata(L, 1)) : nullptr;
        if (address) {
            Ref* object = from->up(address);
            if (to->cast(object) != address) {
                int best = cachedMostDerived(L, object);
                const char* is = best >= 0 ? casters()[static_cast<size_t>(best)].type : from->type;
                return luaL_error(L, "tolua.cast: the object's class is %s, not %s", is, type);
            }
        }
    }
    // A Ref-derived object already mapped keeps its one script value; other
    // values go to tolua's own cast.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

} // namespace

void registerClassCaster(lua_State* L, const char* type, RefCaster caster, RefUpcaster upcaster) {
    if (!type || !caster || !upcaster) return;
    if (L) {
        lua_pushnil(L);
        lua_setfield(L, LUA_REGISTRYINDEX, kDerivedCache);
    }
    for (const ClassCaster& c : casters()) {
        if (std::strcmp(c.type, type) == 0) return;
    }
    casters().push_back({type, caster, upcaster});
}

const char* mostDerivedType(lua_State* L, Ref* object, void* address, const char* type) {
    if (!object || !type) return type;
    int index = cachedMostDerived(L, object);
    if (index < 0) return type;
    const ClassCaster& best = casters()[static_cast<size_t>(index)];
    if (std::strcmp(best.type, type) == 0) return type;
    // The script value holds one address for every type it is used as.
    if (best.cast(object) != address) return type;
    return isSubtype(L, best.type, type) ? best.type : type;
}

void noteRegistration(lua_State* L, const char* name) {
    if (!lua_istable(L, -1)) return;
    int table = lua_gettop(L);
    lua_pushstring(L, name);
    lua_rawget(L, table);
    bool again = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!again) return;
    pushOverloads(L);
    lua_pushvalue(L, table);
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, table);
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_getfield(L, -1, name);
    int forms = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 1;
    lua_pop(L, 1);
    lua_pushinteger(L, forms + 1);
    lua_setfield(L, -2, name);
    lua_settop(L, table);
}

int boundForms(lua_State* L, int index, const char* name) {
    if (!lua_istable(L, index)) return 0;
    int top = lua_gettop(L);
    int table = index < 0 ? top + index + 1 : index;
    lua_pushstring(L, name);
    lua_rawget(L, table);
    int forms = lua_isnil(L, -1) ? 0 : 1;
    lua_settop(L, top);
    if (forms == 0) return 0;
    pushOverloads(L);
    lua_pushvalue(L, table);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, name);
        if (lua_isnumber(L, -1)) forms = static_cast<int>(lua_tointeger(L, -1));
    }
    lua_settop(L, top);
    return forms;
}

namespace {

// Whether Lua could read the string as a number (leading space, a sign, a
// digit, a point, or the inf/nan words strtod takes): only then is the slow
// check worth making.
bool mayBeNumber(const char* s) {
    switch (*s) {
    case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
    case '+': case '-': case '.': case 'i': case 'I': case 'n': case 'N':
        return true;
    default:
        return *s >= '0' && *s <= '9';
    }
}

} // namespace

int isUsertype(lua_State* L, int lo, const char* type, tolua_Error* err) {
    // tolua's check leaves values behind on some refusals (a metatable with
    // no bases) and for table instances; they would reach the next overload's
    // "no more arguments" check.
    int top = lua_gettop(L);
    if (lua_type(L, lo) != LUA_TUSERDATA || !lua_getmetatable(L, lo)) {
        int accepted = tolua_isusertype(L, lo, type, 0, err);
        lua_settop(L, top);
        return accepted;
    }
    // The metatable keeps its answers under the type name's address (a key no
    // script can make), beside tolua's own entries in the class table.
    void* key = const_cast<char*>(type);
    lua_pushlightuserdata(L, key);
    lua_rawget(L, -2);
    int accepted = lua_toboolean(L, -1);
    lua_settop(L, top);
    if (!accepted) {
        accepted = tolua_isusertype(L, lo, type, 0, err);
        lua_settop(L, top);
        if (accepted) {
            lua_getmetatable(L, lo);
            lua_pushlightuserdata(L, key);
            lua_pushboolean(L, 1);
            lua_rawset(L, -3);
            lua_settop(L, top);
        }
    }
    return accepted;
}

namespace {

// Upvalue 1: tolua's class lookup; upvalue 2: the string ".get".
int classIndex(lua_State* L) {
    if (lua_type(L, 1) != LUA_TUSERDATA || lua_type(L, 2) != LUA_TSTRING ||
        (mayBeNumber(lua_tostring(L, 2)) && lua_isnumber(L, 2))) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, 1);
        return 1;
    }
    lua_settop(L, 2);
    lua_getfenv(L, 1); // the peer table, or the registry for none
    if (!lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {
        lua_pushvalue(L, 2);
        lua_gettable(L, -2);
        if (!lua_isnil(L, -1)) return 1;
    }
    lua_settop(L, 2);
    lua_pushvalue(L, 1);
    while (lua_getmetatable(L, -1)) { // obj key x mt
        lua_remove(L, -2);            // obj key mt
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) return 1;
        lua_pop(L, 1);
        lua_pushvalue(L, lua_upvalueindex(2));
        lua_rawget(L, -2); // obj key mt getters
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, 2);
            lua_rawget(L, -2);
            if (lua_iscfunction(L, -1)) {
                lua_pushvalue(L, 1);
                lua_pushvalue(L, 2);
                lua_call(L, 2, 1);
                return 1;
            }
            if (lua_istable(L, -1)) { // an array field: tolua makes and keeps its proxy
                lua_settop(L, 2);
                lua_pushvalue(L, lua_upvalueindex(1));
                lua_insert(L, 1);
                lua_call(L, 2, 1);
                return 1;
            }
        }
        lua_settop(L, 3);
    }
    lua_pushnil(L);
    return 1;
}

// Upvalue 1: tolua's class assignment. A write to a class table itself
// (`function CCNode:extra() end`, `CCSprite.count = 0`) goes to that table, or
// to its static field's setter; tolua's own handler would walk up to the base
// class and call itself on the same table again, without end.
int classNewIndex(lua_State* L) {
    if (lua_type(L, 1) != LUA_TTABLE) {
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, 0);
        return 0;
    }
    lua_settop(L, 3);
    lua_pushliteral(L, ".set");
    lua_rawget(L, 1);
    if (lua_istable(L, -1)) {
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (lua_iscfunction(L, -1)) {
            lua_pushvalue(L, 1);
            lua_pushvalue(L, 3);
            lua_call(L, 2, 0);
            return 0;
        }
    }
    lua_settop(L, 3);
    lua_rawset(L, 1);
    return 0;
}

} // namespace

void installClassLookup(lua_State* L) {
    // tolua keeps every class metatable as a key of its inheritance table.
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_super");
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_commonclass");
    if (!lua_istable(L, -2) || !lua_istable(L, -1)) {
        lua_pop(L, 2);
        return;
    }
    lua_getfield(L, -1, "__index");
    lua_CFunction toluaIndex = lua_tocfunction(L, -1);
    lua_getfield(L, -2, "__newindex");
    lua_CFunction toluaNewIndex = lua_tocfunction(L, -1);
    lua_pop(L, 3);
    if (!toluaIndex || !toluaNewIndex) {
        lua_pop(L, 1);
        return;
    }
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pop(L, 1); // the class metatable is the key
        if (lua_istable(L, -1)) {
            lua_pushliteral(L, "__index");
            lua_rawget(L, -2);
            bool tolua = lua_tocfunction(L, -1) == toluaIndex;
            lua_pop(L, 1);
            if (tolua) {
                lua_pushliteral(L, "__index");
                lua_pushcfunction(L, toluaIndex);
                lua_pushliteral(L, ".get");
                lua_pushcclosure(L, classIndex, 2);
                lua_rawset(L, -3);
            }
            lua_pushliteral(L, "__newindex");
            lua_rawget(L, -2);
            tolua = lua_tocfunction(L, -1) == toluaNewIndex;
            lua_pop(L, 1);
            if (tolua) {
                lua_pushliteral(L, "__newindex");
                lua_pushcfunction(L, toluaNewIndex);
                lua_pushcclosure(L, classNewIndex, 1);
                lua_rawset(L, -3);
            }
        }
    }
    lua_pop(L, 1);
}

void installCheckedCast(lua_State* L) {
    lua_getglobal(L, "tolua");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "cast");
    lua_pushcclosure(L, checkedCast, 1);
    lua_setfield(L, -2, "cast");
    lua_pop(L, 1);
}

} // namespace script
} // namespace engine
