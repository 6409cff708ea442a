#pragma once
// Included by the generated binding code (after tolua++.h): objects derived from
// Ref go through the script host's identity mapping, script functions become
// handlers, and every bound function runs behind a trampoline that turns engine
// assertions into script errors once the native call has returned.
#include <tolua++.h>
#include <type_traits>
#include "engine/base/Ref.h"
#include "engine/script/ScriptTypes.h"

namespace engine {
namespace script {

// Pushes `address` (the object seen as its static type) under `type`; the
// script value is shared by every later push of the same object.
void pushRefObject(lua_State* L, Ref* object, void* address, const char* type);
// The script value of `object` (just pushed and given to the collector) stops
// being pinned by the identity mapping, so the collector can reach it.
void adoptRefObject(lua_State* L, Ref* object);
int isFunction(lua_State* L, int lo, tolua_Error* err);
int refFunction(lua_State* L, int lo);
void registerFunction(lua_State* L, const char* name, lua_CFunction func);

} // namespace script
} // namespace engine

template <class T>
inline void elf_tolua_push(lua_State* L, T* value, const char* type) {
    using Plain = typename std::remove_cv<T>::type;
    if constexpr (std::is_base_of<engine::Ref, Plain>::value) {
        Plain* p = const_cast<Plain*>(value);
        engine::script::pushRefObject(L, static_cast<engine::Ref*>(p), static_cast<void*>(p), type);
    } else {
        tolua_pushusertype(L, const_cast<void*>(static_cast<const void*>(value)), type);
    }
}

// A new object the script owns (new_local, a call of the class table).
template <class T>
inline void elf_tolua_push_owned(lua_State* L, T* value, const char* type) {
    elf_tolua_push(L, value, type);
    tolua_register_gc(L, lua_gettop(L));
    using Plain = typename std::remove_cv<T>::type;
    if constexpr (std::is_base_of<engine::Ref, Plain>::value) {
        if (value) engine::script::adoptRefObject(L, static_cast<engine::Ref*>(const_cast<Plain*>(value)));
    }
}

// The collector drops the script's reference: a holder that retained the
// object keeps it alive.
template <class T>
inline void elf_tolua_collect(T* value) {
    if constexpr (std::is_base_of<engine::Ref, T>::value) {
        if (value) value->release();
    } else {
        delete value;
    }
}

// A script number for an unsigned parameter: truncated toward zero through a
// 64-bit integer (a plain cast of a negative double is undefined, and gives 0
// on ARM), so -1 becomes the type's largest value. NaN gives 0; values past
// the 64-bit range saturate.
inline unsigned long long elf_tolua_tounsigned(lua_State* L, int lo, double def) {
    double v = tolua_tonumber(L, lo, def);
    if (!(v == v)) return 0;
    if (v >= 18446744073709551615.0) return ~0ull;
    if (v >= 9223372036854775807.0) return static_cast<unsigned long long>(v);
    if (v <= -9223372036854775807.0) return static_cast<unsigned long long>(-9223372036854775807ll - 1);
    return static_cast<unsigned long long>(static_cast<long long>(v));
}

// Each bound class derived from Ref tells the host how to recognise it, so
// objects are pushed under their most derived bound class.
template <class T>
inline void elf_tolua_class(lua_State* L, const char* type) {
    if constexpr (std::is_base_of<engine::Ref, T>::value) {
        engine::script::registerClassCaster(
            L, type, [](engine::Ref* object) -> void* { return dynamic_cast<T*>(object); },
            [](void* address) -> engine::Ref* { return static_cast<engine::Ref*>(static_cast<T*>(address)); });
    }
}

inline int elf_tolua_isusertype(lua_State* L, int lo, const char* type, tolua_Error* err) {
    return engine::script::isUsertype(L, lo, type, err);
}

inline int elf_tolua_isfunction(lua_State* L, int lo, tolua_Error* err) {
    return engine::script::isFunction(L, lo, err);
}

// Setter of a read-only field: without it tolua++ would let an assignment
// shadow the field for every later reader.
inline int elf_tolua_readonly(lua_State* L) {
    return luaL_error(L, "attempt to assign a read-only field");
}

inline int elf_tolua_ref_function(lua_State* L, int lo) { return engine::script::refFunction(L, lo); }

#define tolua_function(L, name, func) ::engine::script::registerFunction((L), (name), (func))
