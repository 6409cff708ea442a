/*
 * Plays one piece of music and many overlapping sound effects through SDL_mixer, from files that
 * FileUtils finds and reads into memory. The constructor opens the device and sets _available,
 * which the play calls test before they touch the mixer. Music goes through resolve, loadMusic and
 * startMusic, while _musicState records whether it is stopped, playing or paused. Effects are
 * decoded once into _effects, keyed by full path, and each start stores a new id against its mixer
 * channel. Calls that take an id go through channelOf, which checks that the channel still plays
 * that sound.
 */
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

SimpleAudioEngine* sInstance = nullptr;
const int kMaxChannels = 128;

float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f; // also NaN
    return v > 1.0f ? 1.0f : v;
}

// Rounds to the nearest mixer step: with a maximum of 128, 0.7 gives 89.6 + 0.5, cut to 90. The
// input must already be clamped.
int mixerVolume(float v) { return int(v * MIX_MAX_VOLUME + 0.5f); }

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!sInstance) sInstance = new SimpleAudioEngine();
    return sInstance;
}

void SimpleAudioEngine::end() {
    delete sInstance;
    sInstance = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() {
    _available = openDevice();
    if (!_available && !std::getenv("SDL_AUDIODRIVER")) {
        // No usable device (a server, CI): play silently so the game runs the same.
        log("SimpleAudioEngine: no audio device (%s); using the dummy driver", SDL_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        _available = openDevice();
        // The hint is only for this one attempt, so an engine created after end() tries the normal
        // drivers first again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!_available) {
        log("SimpleAudioEngine: audio is off: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Passing -1 only asks for the current count. Both vectors hold one entry per mixer channel
    // and must grow together with it.
    int channels = Mix_AllocateChannels(-1);
    _channelIds.assign(size_t(channels), 0);
    _channelChunks.assign(size_t(channels), nullptr);
}

SimpleAudioEngine::~SimpleAudioEngine() {
    if (!_available) return;
    // Everything is halted and freed while the mixer is still open; closeDevice() has to come
    // last.
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& kv : _effects) Mix_FreeChunk(kv.second);
    _effects.clear();
    closeDevice();
}

bool SimpleAudioEngine::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    // Undoes the successful init, so a failed open leaves nothing for closeDevice() to balance.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void SimpleAudioEngine::closeDevice() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SimpleAudioEngine::getAudioDriverName() const {
    if (!_available) return "";
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

std::string SimpleAudioEngine::resolve(const char* path, const char* what) const {
    if (!path || !*path) {
        log("SimpleAudioEngine: no file name for the %s", what);
        return "";
    }
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (!fu->isFileExist(full)) {
        log("SimpleAudioEngine: cannot find the %s %s", what, path);
        return "";
    }
    return full;
}

// ---------------------------------------------------------------- music

void SimpleAudioEngine::releaseMusic() {
    if (_music) {
        // The order matters: the music streams from _musicData, so it is halted and freed before
        // that buffer goes.
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
    _musicData.clear();
    // clear() alone would keep the capacity, and a whole music file can be large.
    _musicData.shrink_to_fit();
    _musicPath.clear();
    _musicState = MusicState::Stopped;
}

bool SimpleAudioEngine::loadMusic(const std::string& fullPath) {
    // Music already loaded is left as it is, even while playing. For another path the old music
    // goes first, so a failed load leaves none.
    if (_music && _musicPath == fullPath) return true;
    releaseMusic();
    std::vector<unsigned char> data;
    if (!FileUtils::getInstance()->getFileData(fullPath, data) || data.empty()) {
        log("SimpleAudioEngine: cannot read the music %s", fullPath.c_str());
        return false;
    }
    // The stream reads from data without copying it, so the buffer must outlive the music. The 1
    // passed below makes the mixer close the stream itself.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
        log("SimpleAudioEngine: cannot load the music %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    _music = music;
    _musicData = std::move(data); // the vector's buffer does not move with it
    _musicPath = fullPath;
    return true;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* path) {
    if (!_available) return;
    std::string full = resolve(path, "music");
    if (full.empty()) return;
    if (_musicState != MusicState::Stopped && full != _musicPath) return; // keep what plays
    loadMusic(full);
}

void SimpleAudioEngine::startMusic() {
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    // Needs a loaded _music. Here 1 means play once and -1 forever, unlike Mix_PlayChannel, where
    // 0 means no repeats.
    if (Mix_PlayMusic(_music, _musicLoop ? -1 : 1) != 0) {
        log("SimpleAudioEngine: cannot play the music %s: %s", _musicPath.c_str(), Mix_GetError());
        _musicState = MusicState::Stopped;
        return;
    }
    Mix_ResumeMusic(); // the mixer's pause outlives a halt
    _musicState = MusicState::Playing;
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    if (!_available) return;
    std::string full = resolve(path, "music");
    if (full.empty() || !loadMusic(full)) {
        // A name that does not resolve never reaches loadMusic(), so the old music has to be
        // released here.
        releaseMusic();
        return;
    }
    // loadMusic() may have kept the same music still playing; halting it makes it start from the
    // beginning.
    Mix_HaltMusic();
    _musicLoop = loop;
    startMusic();
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!_available) return;
    if (releaseData) {
        releaseMusic();
        return;
    }
    // The loaded music stays in memory, so playing the same path again needs no file read.
    Mix_HaltMusic();
    _musicState = MusicState::Stopped;
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    // Asking through isBackgroundMusicPlaying() first keeps music that has already ended from
    // being marked as paused.
    if (!_available || !isBackgroundMusicPlaying()) return;
    Mix_PauseMusic();
    _musicState = MusicState::Paused;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (!_available || _musicState != MusicState::Paused) return;
    Mix_ResumeMusic();
    _musicState = MusicState::Playing;
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!_available || !_music || _musicState == MusicState::Stopped) return;
    // Restarting works for every format, seeking does not.
    Mix_HaltMusic();
    startMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    // The end of music is noticed by polling here; no mixer callback changes _musicState.
    if (_musicState == MusicState::Playing && !Mix_PlayingMusic()) _musicState = MusicState::Stopped; // ended
    return _musicState == MusicState::Playing;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored even without a device, so the getter still returns what was set.
    _musicVolume = clampVolume(volume);
    if (_available) Mix_VolumeMusic(mixerVolume(_musicVolume));
}

// ---------------------------------------------------------------- effects

Mix_Chunk* SimpleAudioEngine::loadEffect(const std::string& fullPath) {
    auto it = _effects.find(fullPath);
    // All sounds of one effect share this chunk, which _effects owns. Failures are not stored, so
    // a later call tries the file again.
    if (it != _effects.end()) return it->second;
    std::vector<unsigned char> data;
    if (!FileUtils::getInstance()->getFileData(fullPath, data) || data.empty()) {
        log("SimpleAudioEngine: cannot read the effect %s", fullPath.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr; // decodes into its own buffer
    if (!chunk) {
        log("SimpleAudioEngine: cannot load the effect %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    _effects[fullPath] = chunk;
    return chunk;
}

void SimpleAudioEngine::preloadEffect(const char* path) {
    if (!_available) return;
    std::string full = resolve(path, "effect");
    if (!full.empty()) loadEffect(full);
}

void SimpleAudioEngine::unloadEffect(const char* path) {
    if (!_available || !path) return;
    auto it = _effects.find(FileUtils::getInstance()->fullPathForFilename(path));
    if (it == _effects.end()) return;
    Mix_Chunk* chunk = it->second;
    // Channels must let go of the chunk before it is freed. The mixer is asked too, because an
    // entry stays behind after its sound ends.
    for (size_t c = 0; c < _channelChunks.size(); ++c) {
        if (_channelChunks[c] != chunk) continue;
        if (Mix_Playing(int(c)) && Mix_GetChunk(int(c)) == chunk) Mix_HaltChannel(int(c));
        _channelIds[c] = 0;
        _channelChunks[c] = nullptr;
    }
    Mix_FreeChunk(chunk);
    _effects.erase(it);
}

unsigned int SimpleAudioEngine::playEffect(const char* path, bool loop) {
    if (!_available) return 0;
    std::string full = resolve(path, "effect");
    if (full.empty()) return 0;
    Mix_Chunk* chunk = loadEffect(full);
    if (!chunk) return 0;

    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: add more, up to a bound.
        int have = Mix_AllocateChannels(-1);
        if (have < kMaxChannels) {
            // Doubles the channels, with at least 8 and at most kMaxChannels: 8 becomes 16, while
            // 100 becomes 128 rather than 200.
            int want = std::min(kMaxChannels, std::max(8, have * 2));
            Mix_AllocateChannels(want);
            _channelIds.resize(size_t(want), 0);
            _channelChunks.resize(size_t(want), nullptr);
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        log("SimpleAudioEngine: cannot play the effect %s: %s", path, Mix_GetError());
        return 0;
    }
    // Set on every start because channels added above begin at the mixer's full volume, not at
    // _effectsVolume.
    Mix_Volume(channel, mixerVolume(_effectsVolume));
    unsigned int id = _nextSoundId++;
    // After the largest unsigned value the counter wraps to 0, which is skipped because 0 means no
    // sound.
    if (_nextSoundId == 0) _nextSoundId = 1;
    _channelIds[size_t(channel)] = id;
    _channelChunks[size_t(channel)] = chunk;
    return id;
}

int SimpleAudioEngine::channelOf(unsigned int soundId) {
    if (!_available || soundId == 0) return -1;
    for (size_t c = 0; c < _channelIds.size(); ++c) {
        if (_channelIds[c] != soundId) continue;
        // Mix_Playing() also counts paused channels, so a paused sound is still found and can be
        // resumed or stopped.
        if (Mix_Playing(int(c)) && Mix_GetChunk(int(c)) == _channelChunks[c]) return int(c);
        _channelIds[c] = 0; // ended
        return -1;
    }
    return -1;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    int c = channelOf(soundId);
    if (c >= 0) Mix_Pause(c);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    int c = channelOf(soundId);
    if (c >= 0) Mix_Resume(c);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    int c = channelOf(soundId);
    if (c < 0) return;
    Mix_HaltChannel(c);
    _channelIds[size_t(c)] = 0;
}

void SimpleAudioEngine::pauseAllEffects() {
    if (_available) Mix_Pause(-1);
}

void SimpleAudioEngine::resumeAllEffects() {
    if (_available) Mix_Resume(-1);
}

void SimpleAudioEngine::stopAllEffects() {
    if (!_available) return;
    Mix_HaltChannel(-1);
    // Clearing the ids is enough to make old ones fail in channelOf(); the chunk pointers can stay
    // until the next start or unload.
    std::fill(_channelIds.begin(), _channelIds.end(), 0u);
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int soundId) {
    int c = channelOf(soundId);
    // channelOf() accepts paused sounds, so the pause has to be tested separately.
    return c >= 0 && !Mix_Paused(c);
}

bool SimpleAudioEngine::isEffectPaused(unsigned int soundId) {
    int c = channelOf(soundId);
    return c >= 0 && Mix_Paused(c);
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    // Channel -1 means all channels, so sounds already playing change as well.
    if (_available) Mix_Volume(-1, mixerVolume(_effectsVolume));
}

} // namespace engine
