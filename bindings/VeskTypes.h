#pragma once
// What the controller-library binding (Vesk.pkg) refers to.
#include "bindings/CCTypes.h"
#include "bindings/ElfConstants.h"
#include "Common/IVeskEventListener.h"
#include "Common/VeskEventListener.h"
#include "Common/VeskEventManager.h"
#include "Common/VeskObject.h"
#include "Common/CommonParamer.h"
#include "Common/VeskController/VeskController.h"
#include "Common/VeskController/VeskControllerFactory.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "Common/VeskController/VeskCore.h"
#include "Common/VeskController/VeskDialog.h"
#include "Common/VeskController/VeskIndicator.h"
#include "Common/VeskController/VeskMenu.h"
#include "Common/VeskController/VeskTransition.h"
#include "Common/VeskController/VeskTransitionCustom.h"
#include "Common/VeskController/VeskTransitionFadeOutIn.h"
#include "Common/VeskController/VeskTransitionShell.h"
#include "bindings/CCAnimationTypes.h"
#include "Extends/node/ElfScene.h"
#include <lua.hpp>

using namespace VESK;
#include "Common/CCCrypto.h"
#include "Common/ScriptCallback.h"
#include "Common/ScriptHttpRequest.h"
#include "Common/VeskUtils.h"
#include "bindings/VeskHttpBinding.h"
using elf::ElfScene;

// Script numbers arrive as doubles; a script text that reads as a number keeps
// its digits as written instead of becoming "%f".
inline void elfx_CommonParamer_addParamer(CommonParamer* self, lua_State* L, const char* key, double value) {
    if (lua_type(L, 3) == LUA_TSTRING) self->addParamer(key, lua_tostring(L, 3));
    else self->addParamer(key, value);
}
