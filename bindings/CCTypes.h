#pragma once
// Script names of the engine classes. The generated binding code refers to the
// engine types by these names, the names scripts see.
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "engine/base/Types.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/script/ToluaBridge.h"
#include "engine/renderer/GL.h"
#include <string>

// Engine constants under the names scripts use.
enum {
    kCCNodeTagInvalid = engine::kNodeTagInvalid,
    kCCActionTagInvalid = engine::kActionTagInvalid,
    kCCTouchesAllAtOnce = engine::Layer::kTouchesAllAtOnce,
    kCCTouchesOneByOne = engine::Layer::kTouchesOneByOne,
    kCCDirectorProjection2D = static_cast<int>(engine::Projection::k2D),
    kCCDirectorProjection3D = static_cast<int>(engine::Projection::k3D),
    kCCDirectorProjectionCustom = static_cast<int>(engine::Projection::kCustom),
};
const unsigned int kCCRepeatForever = engine::kRepeatForever;

typedef int LUA_FUNCTION;

typedef engine::Ref CCObject;
typedef engine::String CCString;
typedef engine::Bool CCBool;
typedef engine::Integer CCInteger;
typedef engine::Float CCFloat;
typedef engine::Double CCDouble;
typedef engine::Array CCArray;
typedef engine::Dictionary CCDictionary;

typedef engine::Point CCPoint;
typedef engine::Size CCSize;
typedef engine::Rect CCRect;
typedef engine::Color3B ccColor3B;
typedef engine::Color4B ccColor4B;
typedef engine::Color4F ccColor4F;
typedef engine::BlendFunc ccBlendFunc;

typedef engine::Node CCNode;
typedef engine::NodeRGBA CCNodeRGBA;
typedef engine::Sprite CCSprite;
typedef engine::SpriteFrame CCSpriteFrame;
typedef engine::Scene CCScene;
typedef engine::Layer CCLayer;
typedef engine::LayerRGBA CCLayerRGBA;
typedef engine::LayerColor CCLayerColor;
typedef engine::Texture2D CCTexture2D;
typedef engine::Touch CCTouch;
typedef engine::Event CCEvent;

typedef engine::Director CCDirector;
typedef engine::Scheduler CCScheduler;
typedef engine::ActionManager CCActionManager;
typedef engine::TextureCache CCTextureCache;
typedef engine::SpriteFrameCache CCSpriteFrameCache;
typedef engine::FileUtils CCFileUtils;

typedef engine::Action CCAction;
typedef engine::FiniteTimeAction CCFiniteTimeAction;

using engine::ccc3;
using engine::ccc4;
using engine::ccc4f;
using engine::ccp;
using engine::CCRectMake;
using engine::CCSizeMake;
