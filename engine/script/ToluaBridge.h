#pragma once
// Included by the generated binding code (after tolua++.h): objects derived from
// Ref go through the script host's identity mapping, script functions become
// handlers, and every bound function runs behind a trampoline that turns engine
// assertions into script errors once the native call has returned.
#include <tolua++.h>
#include <type_traits>
#include "engine/base/Ref.h"

namespace engine {
namespace script {

// Pushes `address` (the object seen as its static type) under `type`; the
// script value is shared by every later push of the same object.
void pushRefObject(lua_State* L, Ref* object, void* address, const char* type);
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
