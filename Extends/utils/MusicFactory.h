#pragma once
#include <string>

namespace elf {

// The sound service as scripts see it: every file name goes through the file
// search before it reaches the audio engine, the name of the background music
// playing is remembered, and one script listener hears audio state changes.
class MusicFactory {
public:
    // The music started last, as given; empty once stopped or paused.
    static std::string sPlayingMusic;
    static int sScriptHandler;

    static void preloadBackgroundMusic(const char* file);
    static void playBackgroundMusic(const char* file, bool loop = false);
    static void stopBackgroundMusic(bool releaseData = false);
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void rewindBackgroundMusic();
    static bool willPlayBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    static float getBackgroundMusicVolume();
    static void setBackgroundMusicVolume(float volume);
    static const char* getBackgroundMusic();

    static float getEffectsVolume();
    static void setEffectsVolume(float volume);
    // 0 when the sound cannot be played.
    static unsigned int playEffect(const char* file, bool loop = false);
    static void pauseEffect(unsigned int soundId);
    static void pauseAllEffects();
    static void resumeEffect(unsigned int soundId);
    static void resumeAllEffects();
    static void stopEffect(unsigned int soundId);
    static void stopAllEffects();
    static void preloadEffect(const char* file);
    static void unloadEffect(const char* file);

    // Shut the audio engine down; the next call opens it again.
    static void end();
    static void luaEnd();

    // The handler is owned from now on; a previous one is released.
    static void setListener(int handler);
    static void resetListener();
    static void executeListener(int state);
};

} // namespace elf
