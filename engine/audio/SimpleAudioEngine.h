#pragma once
#include <map>
#include <string>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

// The sound service: one background music and any number of sound effects,
// over SDL_mixer. Names are found through FileUtils' search paths. Without an
// audio device (headless, CI) and with SDL_AUDIODRIVER unset it falls back to
// SDL's "dummy" driver, which plays silently in real time; when no driver at
// all opens, every call is a no-op and playEffect() returns 0.
//
// Volumes are 0..1 (clamped). Effect ids are never 0 and never reused, so an
// id of a sound that ended does not reach a newer sound on the same channel.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static SimpleAudioEngine* sharedEngine() { return getInstance(); }
    // Stops every sound, frees the data and closes the device; the next
    // getInstance() opens it again.
    static void end();

    void preloadBackgroundMusic(const char* path);
    // Starts the music from the beginning, looped forever or once. Another
    // music playing is stopped first; a name that cannot be loaded is logged
    // and leaves the music stopped.
    void playBackgroundMusic(const char* path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    // Continues paused music; stopped music stays stopped.
    void resumeBackgroundMusic();
    // Starts the current music again from the beginning (playing or paused).
    void rewindBackgroundMusic();
    // True when music can be played at all (an audio device is open).
    bool willPlayBackgroundMusic() const { return _available; }
    // Playing and not paused; false once music that plays once has ended.
    bool isBackgroundMusicPlaying();
    bool isBackgroundMusicPaused() const { return _musicState == MusicState::Paused; }
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);
    // 0 when the sound cannot be played.
    unsigned int playEffect(const char* path, bool loop = false);
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* path);
    // Stops the sounds playing this effect and frees its data.
    void unloadEffect(const char* path);
    // Sounding now: started, not paused, not stopped and not yet ended.
    bool isEffectPlaying(unsigned int soundId);
    bool isEffectPaused(unsigned int soundId);

    bool isAvailable() const { return _available; }
    // The SDL audio driver in use ("dummy" headless), or "" without audio.
    std::string getAudioDriverName() const;

private:
    enum class MusicState { Stopped, Playing, Paused };

    SimpleAudioEngine();
    ~SimpleAudioEngine();
    bool openDevice();
    void closeDevice();
    // Full path of an existing file, or "" after a log line.
    std::string resolve(const char* path, const char* what) const;
    bool loadMusic(const std::string& fullPath);
    void releaseMusic();
    Mix_Chunk* loadEffect(const std::string& fullPath);
    int channelOf(unsigned int soundId);
    void startMusic();

    bool _available = false;

    _Mix_Music* _music = nullptr;
    std::vector<unsigned char> _musicData; // read by the mixer while the music lives
    std::string _musicPath;
    MusicState _musicState = MusicState::Stopped;
    bool _musicLoop = false;
    float _musicVolume = 1.0f;

    float _effectsVolume = 1.0f;
    std::map<std::string, Mix_Chunk*> _effects;
    std::vector<unsigned int> _channelIds; // sound id last started on each channel
    std::vector<Mix_Chunk*> _channelChunks;
    unsigned int _nextSoundId = 1;
};

} // namespace engine
