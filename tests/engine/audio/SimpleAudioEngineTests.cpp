/*
 * Drives the audio engine against SDL's dummy driver, so no sound hardware is needed. The fixture
 * writes generated WAV files and one file of plain text into a temporary directory, adds it to the
 * search path and only then fetches the engine. Tests call the engine and compare its answers with
 * the expected state, in places also with SDL_mixer's own view of music, channels and volumes. The
 * engine is a singleton that end() closes, so each test starts with a fresh one, and a pointer or
 * sound id from before end() is stale.
 */
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "LogCapture.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {
namespace fs = std::filesystem;
using engine::FileUtils;
using engine::SimpleAudioEngine;
using testing_support::LogCapture;

// A mono 8-bit PCM WAV of a quiet tone, long enough to outlast any test.
std::string toneWav(double seconds) {
    // One byte per sample makes the data size equal to the sample count and the byte rate equal to
    // the sample rate. Six seconds give 48000 samples.
    const uint32_t rate = 8000, samples = uint32_t(seconds * rate);
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts what follows it: 36 bytes of headers plus the data, 48036 for six
    // seconds.
    std::string w = "RIFF" + u32(36 + samples) + "WAVE";
    w += "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate) + u16(1) + u16(8);
    w += "data" + u32(samples);
    // Unsigned 8-bit samples are silent at 128, so the tone swings between about 120 and 136.
    for (uint32_t i = 0; i < samples; ++i) w += char(128 + int(8 * std::sin(i * 0.3)));
    return w;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the engine is fetched below, because SDL reads it when the audio
        // subsystem is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // mkdtemp() replaces the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/elf-audio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        write("sfx/click.wav", toneWav(6));
        write("sfx/boom.wav", toneWav(6));
        write("music/theme.wav", toneWav(6));
        write("music/other.wav", toneWav(6));
        write("bad.wav", "this is not a sound file at all");
        FileUtils::getInstance()->addSearchPath(dir, true);
        audio = SimpleAudioEngine::getInstance();
        ASSERT_TRUE(audio->isAvailable());
    }
    void TearDown() override {
        // The engine goes first, while the files and search path it used still exist. The
        // error_code overload further down keeps a failed removal from throwing.
        SimpleAudioEngine::end();
        FileUtils::destroyInstance();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(dir + "/" + name).parent_path());
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    std::string dir;
    SimpleAudioEngine* audio = nullptr;
};

TEST_F(AudioTest, BackgroundMusicFollowsItsStateMachine) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing;
        bool paused;
    };
    // Order matters: each step starts from the state the one before left, and a paused track
    // reports not playing. Moving or removing a row changes what the later ones test.
    const Step steps[] = {
        {"preload does not play", [&] { audio->preloadBackgroundMusic("music/theme.wav"); }, false, false},
        {"play looped", [&] { audio->playBackgroundMusic("music/theme.wav", true); }, true, false},
        {"pause", [&] { audio->pauseBackgroundMusic(); }, false, true},
        {"pause again", [&] { audio->pauseBackgroundMusic(); }, false, true},
        {"resume", [&] { audio->resumeBackgroundMusic(); }, true, false},
        {"resume while playing", [&] { audio->resumeBackgroundMusic(); }, true, false},
        {"rewind while playing", [&] { audio->rewindBackgroundMusic(); }, true, false},
        {"pause before rewind", [&] { audio->pauseBackgroundMusic(); }, false, true},
        {"rewind while paused plays", [&] { audio->rewindBackgroundMusic(); }, true, false},
        {"stop", [&] { audio->stopBackgroundMusic(); }, false, false},
        {"resume after stop", [&] { audio->resumeBackgroundMusic(); }, false, false},
        {"rewind after stop", [&] { audio->rewindBackgroundMusic(); }, false, false},
        {"play once", [&] { audio->playBackgroundMusic("music/theme.wav", false); }, true, false},
        {"pause, then switch music", [&] {
             audio->pauseBackgroundMusic();
             audio->playBackgroundMusic("music/other.wav", true);
         }, true, false},
        {"stop and release", [&] { audio->stopBackgroundMusic(true); }, false, false},
        {"play after release", [&] { audio->playBackgroundMusic("music/theme.wav", true); }, true, false},
        {"missing music stops the old", [&] { audio->playBackgroundMusic("music/none.ogg", true); }, false, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), s.playing) << s.what;
        EXPECT_EQ(audio->isBackgroundMusicPaused(), s.paused) << s.what;
        // The mixer agrees: paused means paused there too, playing means it is not.
        if (s.playing || s.paused) {
            // Mix_PlayingMusic() does not take pausing into account, so it can only confirm the
            // stopped state; Mix_PausedMusic() tells the other two apart.
            EXPECT_EQ(Mix_PausedMusic() != 0, s.paused) << s.what;
        } else {
            EXPECT_EQ(Mix_PlayingMusic(), 0) << s.what;
        }
    }
}

TEST_F(AudioTest, VolumesAreClampedAndReachTheMixer) {
    struct Case {
        float set, expected;
        int mixer;
    };
    // 0.25 of MIX_MAX_VOLUME, 128, is 32. NaN compares false with every bound, so it needs
    // handling of its own to end up at 0.
    const Case cases[] = {{0.25f, 0.25f, 32}, {1.5f, 1.0f, MIX_MAX_VOLUME}, {-1.0f, 0.0f, 0}, {NAN, 0.0f, 0}};
    audio->playBackgroundMusic("music/theme.wav", true);
    // Looped so it is still sounding for every volume in the table, including 0, which silences it
    // without stopping it.
    unsigned int before = audio->playEffect("sfx/click.wav", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        audio->setBackgroundMusicVolume(c.set);
        audio->setEffectsVolume(c.set);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.expected);
        EXPECT_EQ(audio->getEffectsVolume(), c.expected);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
        unsigned int after = audio->playEffect("sfx/boom.wav", true);
        ASSERT_NE(after, 0u);
        // Both the sound already playing and a new one use the new volume.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) {
                EXPECT_EQ(Mix_Volume(ch, -1), c.mixer) << "channel " << ch;
            }
        audio->stopEffect(after);
    }
    EXPECT_TRUE(audio->isEffectPlaying(before));
}

TEST_F(AudioTest, EffectsArePausedResumedAndStoppedOneByOneOrAll) {
    // a and c play the same file yet get separate ids, so pausing one leaves the other running.
    unsigned int a = audio->playEffect("sfx/click.wav", true);
    unsigned int b = audio->playEffect("sfx/boom.wav", false);
    unsigned int c = audio->playEffect("sfx/click.wav", true);
    ASSERT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);

    audio->pauseEffect(a);
    EXPECT_TRUE(audio->isEffectPaused(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    EXPECT_TRUE(audio->isEffectPlaying(c));
    audio->resumeEffect(a);
    EXPECT_TRUE(audio->isEffectPlaying(a));

    audio->pauseAllEffects();
    for (unsigned int id : {a, b, c}) EXPECT_TRUE(audio->isEffectPaused(id)) << id;
    audio->resumeAllEffects();
    for (unsigned int id : {a, b, c}) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;

    audio->stopEffect(b);
    EXPECT_FALSE(audio->isEffectPlaying(b));
    EXPECT_FALSE(audio->isEffectPaused(b));
    EXPECT_TRUE(audio->isEffectPlaying(a));

    audio->stopAllEffects();
    for (unsigned int id : {a, b, c}) EXPECT_FALSE(audio->isEffectPlaying(id)) << id;
    EXPECT_FALSE(audio->isEffectPlaying(0));
}

TEST_F(AudioTest, AnOldIdNeverReachesANewerSoundOnTheSameChannel) {
    unsigned int old = audio->playEffect("sfx/click.wav", true);
    audio->stopEffect(old);
    unsigned int fresh = audio->playEffect("sfx/boom.wav", true); // likely the same channel
    audio->pauseEffect(old);
    audio->stopEffect(old);
    // An id has to stand for one particular playback and not just its channel; otherwise these
    // calls on old would halt the new sound.
    EXPECT_TRUE(audio->isEffectPlaying(fresh));
    EXPECT_FALSE(audio->isEffectPlaying(old));
}

TEST_F(AudioTest, ManyEffectsAtOnceGetChannelsOfTheirOwn) {
    std::vector<unsigned int> ids;
    // Twenty is more than the eight channels SDL_mixer allocates by default, and looping keeps all
    // of them busy at once.
    for (int i = 0; i < 20; ++i) ids.push_back(audio->playEffect(i % 2 ? "sfx/click.wav" : "sfx/boom.wav", true));
    for (unsigned int id : ids) {
        ASSERT_NE(id, 0u);
        EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    }
}

TEST_F(AudioTest, UnloadStopsTheEffectsSoundsAndPlayingReloadsIt) {
    audio->preloadEffect("sfx/click.wav");
    unsigned int click = audio->playEffect("sfx/click.wav", true);
    unsigned int boom = audio->playEffect("sfx/boom.wav", true);
    audio->unloadEffect("sfx/click.wav");
    EXPECT_FALSE(audio->isEffectPlaying(click));
    EXPECT_TRUE(audio->isEffectPlaying(boom));
    unsigned int again = audio->playEffect("sfx/click.wav", true);
    EXPECT_TRUE(audio->isEffectPlaying(again));
    audio->unloadEffect("sfx/never-loaded.wav");
    audio->unloadEffect(nullptr);
}

TEST_F(AudioTest, MissingOrBadFilesAreLoggedAndPlayNothing) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"sfx/none.wav", "cannot find the effect sfx/none.wav"},
        {"bad.wav", "cannot load the effect"},
        {"", "no file name"},
        {nullptr, "no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(audio->playEffect(c.path, true), 0u);
        EXPECT_TRUE(log.contains(c.logged));
        audio->preloadEffect(c.path);
        audio->preloadBackgroundMusic(c.path);
        audio->playBackgroundMusic(c.path, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    }
}

TEST_F(AudioTest, EndClosesTheDeviceAndTheNextUseOpensItAgain) {
    unsigned int id = audio->playEffect("sfx/click.wav", true);
    audio->playBackgroundMusic("music/theme.wav", true);
    audio->setEffectsVolume(0.5f);
    SimpleAudioEngine::end();

    // The fixture's audio pointer belongs to the closed engine, so it is fetched afresh. The
    // volume of 0.5 is gone with the old one and reads 1 again.
    SimpleAudioEngine* again = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(again->isAvailable());
    EXPECT_FALSE(again->isBackgroundMusicPlaying());
    EXPECT_FALSE(again->isEffectPlaying(id));
    EXPECT_EQ(again->getEffectsVolume(), 1.0f);
    EXPECT_NE(again->playEffect("sfx/click.wav", false), 0u);
}

TEST_F(AudioTest, WithoutADriverChosenAWorkingOneIsFound) {
    // SetUp() has already opened an engine on the dummy driver; it has to be closed before the
    // variable is removed, or getInstance() would hand back that same one. The next SetUp() sets
    // the variable again.
    SimpleAudioEngine::end();
    unsetenv("SDL_AUDIODRIVER");
    SimpleAudioEngine* a = SimpleAudioEngine::getInstance();
    EXPECT_TRUE(a->isAvailable()) << "a machine without sound still gets the dummy driver";
    EXPECT_NE(a->getAudioDriverName(), "");
    EXPECT_NE(a->playEffect("sfx/click.wav", true), 0u);
}

} // namespace
