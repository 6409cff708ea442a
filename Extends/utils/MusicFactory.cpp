/*
 * Puts a static front on the audio engine for scripts: file names are resolved to full paths, and
 * the other calls go through almost unchanged. It adds two pieces of shared state, the name of the
 * current music and one script handler told of state changes. play, stop and pause maintain the
 * name; setListener and resetListener own the handler.
 */
#include "Extends/utils/MusicFactory.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/script/LuaEngine.h"

using engine::SimpleAudioEngine;

namespace elf {

std::string MusicFactory::sPlayingMusic;
int MusicFactory::sScriptHandler = 0;

namespace {

SimpleAudioEngine* audio() { return SimpleAudioEngine::getInstance(); }

// Empty for a missing name, so the audio engine reports it rather than crash.
std::string fullPath(const char* file) {
    return file ? engine::FileUtils::getInstance()->fullPathForFilename(file) : std::string();
}

} // namespace

void MusicFactory::preloadBackgroundMusic(const char* file) { audio()->preloadBackgroundMusic(fullPath(file).c_str()); }

void MusicFactory::playBackgroundMusic(const char* file, bool loop) {
    // The name is kept as the caller gave it, not as the resolved path, and is stored before the
    // engine is asked to play, so it doesn't prove that playback began.
    sPlayingMusic = file ? file : "";
    audio()->playBackgroundMusic(fullPath(file).c_str(), loop);
}

void MusicFactory::stopBackgroundMusic(bool releaseData) {
    sPlayingMusic.clear();
    audio()->stopBackgroundMusic(releaseData);
}

// Pausing forgets the name just as stopping does, and resuming does not bring it back, so
// getBackgroundMusic gives an empty string until the next play.
void MusicFactory::pauseBackgroundMusic() {
    sPlayingMusic.clear();
    audio()->pauseBackgroundMusic();
}

void MusicFactory::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void MusicFactory::rewindBackgroundMusic() { audio()->rewindBackgroundMusic(); }
bool MusicFactory::willPlayBackgroundMusic() { return audio()->willPlayBackgroundMusic(); }
bool MusicFactory::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }
float MusicFactory::getBackgroundMusicVolume() { return audio()->getBackgroundMusicVolume(); }
void MusicFactory::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }
// The pointer leads into the shared string, so a caller that needs the name beyond the next play,
// stop or pause must copy it.
const char* MusicFactory::getBackgroundMusic() { return sPlayingMusic.c_str(); }

float MusicFactory::getEffectsVolume() { return audio()->getEffectsVolume(); }
void MusicFactory::setEffectsVolume(float volume) { audio()->setEffectsVolume(volume); }

// The returned id is what pauseEffect, resumeEffect and stopEffect take.
unsigned int MusicFactory::playEffect(const char* file, bool loop) {
    return audio()->playEffect(fullPath(file).c_str(), loop);
}

void MusicFactory::pauseEffect(unsigned int soundId) { audio()->pauseEffect(soundId); }
void MusicFactory::pauseAllEffects() { audio()->pauseAllEffects(); }
void MusicFactory::resumeEffect(unsigned int soundId) { audio()->resumeEffect(soundId); }
void MusicFactory::resumeAllEffects() { audio()->resumeAllEffects(); }
void MusicFactory::stopEffect(unsigned int soundId) { audio()->stopEffect(soundId); }
void MusicFactory::stopAllEffects() { audio()->stopAllEffects(); }
void MusicFactory::preloadEffect(const char* file) { audio()->preloadEffect(fullPath(file).c_str()); }
// The name is resolved the same way as in preloadEffect and playEffect, so the same short name
// leads to the same path.
void MusicFactory::unloadEffect(const char* file) { audio()->unloadEffect(fullPath(file).c_str()); }

void MusicFactory::end() {
    // The playing music's name is cleared only by stop and pause.
    SimpleAudioEngine::end();
}

void MusicFactory::luaEnd() { end(); }

void MusicFactory::setListener(int handler) {
    // The earlier handler is given back first; otherwise its handle would be overwritten and could
    // no longer be removed.
    resetListener();
    sScriptHandler = handler;
}

void MusicFactory::resetListener() {
    if (!sScriptHandler) return;
    int h = sScriptHandler;
    // Cleared before the removal, and cleared even when there is no script engine to remove it
    // from.
    sScriptHandler = 0;
    if (engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine()) e->removeScriptHandler(h);
}

void MusicFactory::executeListener(int state) {
    // The state is logged even when no handler is set.
    engine::log("$change state %d", state);
    if (!sScriptHandler) return;
    engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!e) return;
    e->pushInt(state);
    // The 1 is the argument count and must match the single value pushed above.
    e->executeFunctionByHandler(sScriptHandler, 1);
}

} // namespace elf
