/*
 * Gives engine types, enumerators and helper functions a second set of global names, by typedefs,
 * one plain enum and using-declarations. A typedef is an alias and not a new class, so CCNode* and
 * engine::Node* are the same type and pass between binding and engine without a cast. The include
 * list has to declare an engine type, directly or through another header, before its alias can
 * name it.
 */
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
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionCamera.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionMotion.h"
#include "engine/actions/ActionTiledGrid.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/transitions/TransitionFade.h"
#include "engine/scene/transitions/TransitionFlip.h"
#include "engine/scene/transitions/TransitionMoveIn.h"
#include "engine/scene/transitions/TransitionScene.h"
#include "engine/scene/transitions/TransitionTiles.h"
#include "engine/scene/transitions/TransitionZoom.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/particles/ParticleSystemQuad.h"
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
    // Values are taken from the engine's constants instead of being written as numbers, so a
    // renumbering there reaches this enum at the next build.
    kCCNodeTagInvalid = engine::kNodeTagInvalid,
    kCCActionTagInvalid = engine::kActionTagInvalid,
    // Reading these enumerators needs the complete Layer class. No header of that name is in the
    // list above, so it arrives through another include; take care when trimming the list.
    kCCTouchesAllAtOnce = engine::Layer::kTouchesAllAtOnce,
    kCCTouchesOneByOne = engine::Layer::kTouchesOneByOne,
    // A scoped enumeration does not convert to an integer by itself, so the cast is what lets such
    // a value initialise a plain enumerator.
    kCCDirectorProjection2D = static_cast<int>(engine::Projection::k2D),
    kCCDirectorProjection3D = static_cast<int>(engine::Projection::k3D),
    kCCDirectorProjectionCustom = static_cast<int>(engine::Projection::kCustom),
    // Scripts hand these over as plain ints through elfx_CCProgressTimer_setType, which compares
    // them with ProgressTimer's own values, so the two sets must stay equal.
    kCCProgressTimerTypeRadial = engine::ProgressTimer::kTypeRadial,
    kCCProgressTimerTypeBar = engine::ProgressTimer::kTypeBar,
    kCCImageFormatJPEG = engine::RenderTexture::kImageFormatJPEG,
    kCCImageFormatPNG = engine::RenderTexture::kImageFormatPNG,
    // Alignments are offered in two forms: as global integers here, and as the engine's own types
    // through the using-declarations after this enum, for signatures that need the typed value.
    kCCTextAlignmentLeft = static_cast<int>(engine::TextHAlignment::LEFT),
    kCCTextAlignmentCenter = static_cast<int>(engine::TextHAlignment::CENTER),
    kCCTextAlignmentRight = static_cast<int>(engine::TextHAlignment::RIGHT),
    kCCVerticalTextAlignmentTop = static_cast<int>(engine::TextVAlignment::TOP),
    kCCVerticalTextAlignmentCenter = static_cast<int>(engine::TextVAlignment::CENTER),
    kCCVerticalTextAlignmentBottom = static_cast<int>(engine::TextVAlignment::BOTTOM),
};
using engine::TextHAlignment;
using engine::TextVAlignment;
// A const at namespace scope has internal linkage, so each source file gets its own copy and the
// linker sees no duplicates. It is unsigned: comparing it with an int of -1 first turns that -1
// into 4294967295 where unsigned int has 32 bits.
const unsigned int kCCRepeatForever = engine::kRepeatForever;

// A script callback travels as an integer id, and the binding helpers take 0 to mean no handler.
// Being a plain int to the compiler, it cannot be told from an ordinary number in an overload.
typedef int LUA_FUNCTION;

// A forward declaration such as class CCObject; clashes with this typedef in the same scope. Code
// that needs just the name should include this header or forward-declare the engine class.
typedef engine::Ref CCObject;
typedef engine::String CCString;
// These four name engine types and not the built-in bool, int, float and double, so swapping one
// for the other in a signature changes what is passed.
typedef engine::Bool CCBool;
typedef engine::Integer CCInteger;
typedef engine::Float CCFloat;
typedef engine::Double CCDouble;
typedef engine::Array CCArray;
typedef engine::Dictionary CCDictionary;

typedef engine::Point CCPoint;
typedef engine::Size CCSize;
typedef engine::Rect CCRect;
// Colours and the blend function take a small cc, unlike the geometry types above, and the binding
// code has to match that spelling exactly.
typedef engine::Color3B ccColor3B;
typedef engine::Color4B ccColor4B;
typedef engine::Color4F ccColor4F;
typedef engine::BlendFunc ccBlendFunc;

// Inheritance stays as the engine declares it: where one engine class derives from another,
// pointers under these names convert in the same direction.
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
typedef engine::TouchDispatcher CCTouchDispatcher;

// Static members are shared through an alias, so CCDirector::getInstance() returns the same object
// as engine::Director::getInstance().
typedef engine::Director CCDirector;
typedef engine::Scheduler CCScheduler;
typedef engine::ActionManager CCActionManager;
typedef engine::TextureCache CCTextureCache;
typedef engine::SpriteFrameCache CCSpriteFrameCache;
typedef engine::FileUtils CCFileUtils;
typedef engine::UserDefault CCUserDefault;
typedef engine::NotificationCenter CCNotificationCenter;
typedef engine::LabelTTF CCLabelTTF;
typedef engine::LabelBMFont CCLabelBMFont;
typedef engine::ProgressTimer CCProgressTimer;
typedef engine::Scale9Sprite CCScale9Sprite;
typedef engine::ParticleSystem CCParticleSystem;
typedef engine::ParticleSystemQuad CCParticleSystemQuad;
typedef engine::RenderTexture CCRenderTexture;
// The transition classes are spread over several headers, so adding one here may also need its
// header in the list above.
typedef engine::TransitionScene CCTransitionScene;
typedef engine::TransitionCrossFade CCTransitionCrossFade;
typedef engine::TransitionMoveInL CCTransitionMoveInL;
typedef engine::TransitionMoveInR CCTransitionMoveInR;
typedef engine::TransitionMoveInT CCTransitionMoveInT;
typedef engine::TransitionMoveInB CCTransitionMoveInB;
typedef engine::TransitionSlideInL CCTransitionSlideInL;
typedef engine::TransitionSlideInR CCTransitionSlideInR;
typedef engine::TransitionSlideInB CCTransitionSlideInB;
typedef engine::TransitionSlideInT CCTransitionSlideInT;
typedef engine::TransitionTurnOffTiles CCTransitionTurnOffTiles;
typedef engine::TransitionSplitCols CCTransitionSplitCols;
typedef engine::TransitionSplitRows CCTransitionSplitRows;
typedef engine::TransitionFadeTR CCTransitionFadeTR;
typedef engine::TransitionFadeBL CCTransitionFadeBL;
typedef engine::TransitionFadeUp CCTransitionFadeUp;
typedef engine::TransitionFadeDown CCTransitionFadeDown;
typedef engine::TransitionRotoZoom CCTransitionRotoZoom;
typedef engine::TransitionJumpZoom CCTransitionJumpZoom;
typedef engine::TransitionShrinkGrow CCTransitionShrinkGrow;
typedef engine::TransitionSceneOriented CCTransitionSceneOriented;
typedef engine::TransitionFade CCTransitionFade;
typedef engine::TransitionFlipX CCTransitionFlipX;
typedef engine::TransitionFlipY CCTransitionFlipY;
typedef engine::TransitionFlipAngular CCTransitionFlipAngular;
typedef engine::TransitionZoomFlipX CCTransitionZoomFlipX;
typedef engine::TransitionZoomFlipY CCTransitionZoomFlipY;
typedef engine::TransitionZoomFlipAngular CCTransitionZoomFlipAngular;
typedef engine::Menu CCMenu;
// The names below already suit the binding, so using-declarations import them unchanged. Each
// orientation constant needs its own line, because importing an enum type does not bring its
// enumerators along.
typedef engine::MenuItem CCMenuItem;
using engine::TransitionOrientation;
using engine::kCCTransitionOrientationLeftOver;
using engine::kCCTransitionOrientationRightOver;
using engine::kCCTransitionOrientationUpOver;
using engine::kCCTransitionOrientationDownOver;
using engine::SimpleAudioEngine;

typedef engine::Action CCAction;
typedef engine::FiniteTimeAction CCFiniteTimeAction;
typedef engine::Speed CCSpeed;
typedef engine::ActionInterval CCActionInterval;
typedef engine::ActionInstant CCActionInstant;
typedef engine::Sequence CCSequence;
typedef engine::Spawn CCSpawn;
// CCRepeat and CCRepeatForever are two engine classes, while kCCRepeatForever above is a number;
// none can stand in for another.
typedef engine::Repeat CCRepeat;
typedef engine::RepeatForever CCRepeatForever;
typedef engine::DelayTime CCDelayTime;
typedef engine::ReverseTime CCReverseTime;
typedef engine::MoveBy CCMoveBy;
typedef engine::MoveTo CCMoveTo;
typedef engine::JumpBy CCJumpBy;
typedef engine::JumpTo CCJumpTo;
typedef engine::RotateTo CCRotateTo;
typedef engine::RotateBy CCRotateBy;
typedef engine::ScaleTo CCScaleTo;
typedef engine::ScaleBy CCScaleBy;
typedef engine::FadeIn CCFadeIn;
typedef engine::FadeOut CCFadeOut;
typedef engine::FadeTo CCFadeTo;
typedef engine::TintTo CCTintTo;
typedef engine::TintBy CCTintBy;
typedef engine::Blink CCBlink;
typedef engine::Show CCShow;
typedef engine::Hide CCHide;
typedef engine::ToggleVisibility CCToggleVisibility;
typedef engine::Place CCPlace;
// The three capital Cs are intended: the CC prefix stands before a name that itself starts with C.
typedef engine::CallFunc CCCallFunc;
typedef engine::CallFuncN CCCallFuncN;
// Order carries no meaning among these aliases, since each depends on an engine header and not on
// its neighbours.
typedef engine::ActionEase CCActionEase;
typedef engine::EaseRateAction CCEaseRateAction;
typedef engine::EaseIn CCEaseIn;
typedef engine::EaseOut CCEaseOut;
typedef engine::EaseInOut CCEaseInOut;
typedef engine::EaseElastic CCEaseElastic;
typedef engine::EaseElasticIn CCEaseElasticIn;
typedef engine::EaseElasticOut CCEaseElasticOut;
typedef engine::EaseElasticInOut CCEaseElasticInOut;
typedef engine::EaseBounce CCEaseBounce;
typedef engine::EaseExponentialIn CCEaseExponentialIn;
typedef engine::EaseExponentialOut CCEaseExponentialOut;
typedef engine::EaseExponentialInOut CCEaseExponentialInOut;
typedef engine::EaseSineIn CCEaseSineIn;
typedef engine::EaseSineOut CCEaseSineOut;
typedef engine::EaseSineInOut CCEaseSineInOut;
typedef engine::EaseBounceIn CCEaseBounceIn;
typedef engine::EaseBounceOut CCEaseBounceOut;
typedef engine::EaseBounceInOut CCEaseBounceInOut;
typedef engine::EaseBackIn CCEaseBackIn;
typedef engine::EaseBackOut CCEaseBackOut;
typedef engine::EaseBackInOut CCEaseBackInOut;
typedef engine::OrbitCamera CCOrbitCamera;
typedef engine::StopGrid CCStopGrid;
typedef engine::ReuseGrid CCReuseGrid;
// CCTurnOffTiles, CCSplitRows and CCSplitCols are different classes from the CCTransition names
// that end alike.
typedef engine::TurnOffTiles CCTurnOffTiles;
typedef engine::FadeOutTRTiles CCFadeOutTRTiles;
typedef engine::FadeOutBLTiles CCFadeOutBLTiles;
typedef engine::FadeOutUpTiles CCFadeOutUpTiles;
typedef engine::FadeOutDownTiles CCFadeOutDownTiles;
typedef engine::SplitRows CCSplitRows;
typedef engine::SplitCols CCSplitCols;

using engine::ccc3;
using engine::ccc4;
using engine::ccc4f;
using engine::ccp;
using engine::CCRectMake;
using engine::CCSizeMake;
