/*
 * Drives the application's life: launch prepares the director and enters the game, and background
 * and foreground calls pause and resume drawing and sound and tell the scripts. enterGame() hands
 * the host settings to the loaders and managers before running the entry script. It is reached
 * from launch and from playEnd(), so its steps must bear being repeated.
 */
#include "app/AppDelegate.h"
#include "app/FontManager.h"
#include "app/HostSettings.h"
#include "app/LanguageManager.h"
#include "app/LuaCaller.h"
#include "app/SystemHelper.h"
#include "Common/VeskEventManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/view/GLView.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "lua/XXTeaLuaLoader.h"
#include "Extends/webview/VideoView.h"
#include "engine/platform/UserDefault.h"
#include "network/BlockData.h"

// The layout factory and the touch nodes belong to the framework; the boot sets
// their switches once they are part of the build.
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/TouchNode.h"

namespace elf {

namespace {

// The switches are set when the framework classes carry them.
template <class Factory>
auto setFactorySwitches(int) -> decltype(Factory::setManifestToLayerOrScene(true), Factory::setConvertScaleFactor(1.0f),
                                         void()) {
    Factory::setManifestToLayerOrScene(true);
    Factory::setConvertScaleFactor(1.0f);
}
// Chosen when Factory lacks the switches. The call passes 0, an int, so the int overload wins
// whenever its return type is valid; otherwise it drops out silently and 0 converts to long.
template <class Factory>
void setFactorySwitches(long) {}

template <class Node>
auto setDynamicPriority(int) -> decltype(Node::sDynamicPriority = true, void()) {
    Node::sDynamicPriority = true;
}
// The same fallback for a Node class without sDynamicPriority.
template <class Node>
void setDynamicPriority(long) {}

} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The view comes first, since the projection set next depends on it.
    director->setOpenGLView(engine::GLView::getShared());
    director->setProjection(engine::Projection::k2D);
    director->setDisplayStats(HostSettings::current().displayStats);
    director->setAnimationInterval(1.0 / 60);
    enterGame();
    return true;
}

void AppDelegate::enterGame() {
    const HostSettings& settings = HostSettings::current();
    engine::LuaEngine::defaultEngine();
    engine::FileUtils::getInstance()->setResourceKey(settings.resourceKey);
    block_set_generator(settings.blockSeedMultiplier, settings.blockSeedIncrement);
    XXTeaLuaLoader::mCompressed = settings.compressedModules;
    // An empty key setting is passed as null, not as an empty string.
    XXTeaLuaLoader::setXXTeaKey(settings.scriptKey.empty() ? nullptr : settings.scriptKey.c_str());
    FontManager::getInstance()->setFontMap(settings.fontMap.c_str());
    LanguageManager::getInstance()->setLanguageMap(settings.languageMap.c_str());
    setFactorySwitches<XMLFactory>(0);
    // The resource key, script key, font map and language map must all be in place by now, because
    // the script may load modules and resources as it runs.
    LuaCaller::getInstance()->executeScriptFile(settings.entryScript.c_str());
    // Set after the entry script returns, so on the first entry the script itself runs with the
    // earlier value.
    setDynamicPriority<TouchNode>(0);
    engine::log("enterGame!");
}

void AppDelegate::playEnd() {
    VideoView::getInstance()->removeVideoView();
    // The listener is this object; clearing it ends the player's link to it before the game
    // starts.
    VideoView::getInstance()->setListener(nullptr);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("CGPlayed", true);
    // Flushed before enterGame(), so the flag is written out even if the game then ends abruptly.
    settings->flush();
    enterGame();
}

// Drawing and sound stop before the script listener hears state 1.
void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    SystemHelper::executeListener(1);
}

// Undoes the background steps in the same order, so scripts hear state 2 with drawing and sound
// already running. The "Sync" call comes after the listener.
void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    SystemHelper::executeListener(2);
    LuaCaller::getInstance()->call("Entries", "Sync");
    VESK::VeskEventManager::getInstance()->eventInput(0xFFFFFFFFu, nullptr);
}

} // namespace elf
