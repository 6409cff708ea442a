#pragma once
// What the framework binding (elf.pkg) refers to.
#include "bindings/CCTypes.h"
#include "bindings/ElfConstants.h"
#include "app/DirectorHelper.h"
#include "app/ElfFunc.h"
#include "app/ElfFuncInt.h"
#include "app/FontManager.h"
#include "app/IOnStayIndexChangeListener.h"
#include "app/IndexListener.h"
#include "app/LanguageManager.h"
#include "app/LuaCaller.h"
#include "app/LuaListener.h"
#include "app/MapManager.h"
#include "app/OnStayIndexChangeAdapter.h"
#include "app/OnStayIndexChangeScriptAdapter.h"
#include "app/SystemHelper.h"
#include "app/TriggerAdapter.h"
#include "app/TriggerListener.h"
#include "app/TriggerScriptAdapter.h"
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "Extends/EventDecode/ButtonEventDecoder.h"
#include "Extends/node/ButtonNode.h"
#include "Extends/node/CheckBoxNode.h"
#include "Extends/node/ClickNode.h"
#include "Extends/node/ColorClickNode.h"
#include "Extends/node/ElfMenuItem.h"
#include "Extends/node/ElfMenuItemSprite.h"
#include "Extends/node/HoldNode.h"
#include "Extends/node/FollowNode.h"
#include "Extends/node/HoldAndFollowNode.h"
#include "Extends/node/SwipNode.h"
#include "Extends/EventDecode/IRestrictXY.h"
#include "Extends/node/ElfGrayNode.h"
#include "Extends/node/ShieldNode.h"
#include "Extends/node/TouchNode.h"
#include "Extends/utils/MusicFactory.h"
#include "Extends/notifcation/NotifcationHelper.h"
#include "Extends/webview/WebView.h"
#include "engine/renderer/ShaderProgram.h"

// The program type the grey node's binding names.
typedef engine::ShaderProgram CCGLProgram;
// The native menu handler of the menu items' target forms.
typedef engine::SEL_MenuHandler SEL_MenuHandler;

using namespace elf;

// The default curve of alignTo in the binding (tolua++ takes a plain name as a default).
#include "Extends/action/InterHelper.h"
static void* const kElfViscousCurve =
    const_cast<elf::Interpolator*>(static_cast<const elf::Interpolator*>(&elf::InterHelper::Viscous));
#include "engine/platform/Image.h"
typedef engine::Image CCImage;
