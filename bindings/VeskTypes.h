#pragma once
// What the controller-library binding (Vesk.pkg) refers to.
#include "bindings/CCTypes.h"
#include "bindings/ElfConstants.h"
#include "Common/IVeskEventListener.h"
#include "Common/VeskEventListener.h"
#include "Common/VeskEventManager.h"
#include "Common/VeskObject.h"
#include "Common/CommonParamer.h"
#include <lua.hpp>

using namespace VESK;
#include "Common/CCCrypto.h"
#include "Common/ScriptCallback.h"
#include "Common/ScriptHttpRequest.h"
#include "Common/VeskUtils.h"
#include "bindings/VeskHttpBinding.h"

// Script numbers arrive as doubles; a script text that reads as a number keeps
// its digits as written instead of becoming "%f".
inline void elfx_CommonParamer_addParamer(CommonParamer* self, lua_State* L, const char* key, double value) {
    if (lua_type(L, 3) == LUA_TSTRING) self->addParamer(key, lua_tostring(L, 3));
    else self->addParamer(key, value);
}
