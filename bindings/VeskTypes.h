#pragma once
// What the controller-library binding (Vesk.pkg) refers to.
#include "bindings/CCTypes.h"
#include "bindings/ElfConstants.h"
#include "Common/IVeskEventListener.h"
#include "Common/VeskEventListener.h"
#include "Common/VeskEventManager.h"
#include "Common/VeskObject.h"

using namespace VESK;
#include "Common/CCCrypto.h"
#include "Common/ScriptCallback.h"
#include "Common/ScriptHttpRequest.h"
#include "Common/VeskUtils.h"
#include "bindings/VeskHttpBinding.h"
