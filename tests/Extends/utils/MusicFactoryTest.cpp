/*
 * Tests MusicFactory from C++ and from Lua against real WAV files that the fixture writes into a
 * temporary folder. Scripts run through eval(), which hands back the Lua global result as text,
 * while the C++ side asks SimpleAudioEngine whether an effect really plays or is paused. Both
 * routes reach the same static service, so a sound started by a script can be controlled from C++.
 * That shared state is also why TearDown resets the listener and shuts the audio down after each
 * test.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/utils/MusicFactory.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

namespace fs = std::filesystem;

// A quiet mono 8-bit PCM WAV, long enough to outlast the test.
std::string toneWav(double seconds) {
    // Multi-byte fields are written low byte first, as RIFF requires. The size after "RIFF" leaves
    // out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the data header make 36
    // plus the samples. With one channel of one byte the byte rate equals the sample rate. Six
    // seconds give 48000 samples and a 48044-byte file.
    const uint32_t rate = 8000, samples = uint32_t(seconds * rate);
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string w = "RIFF" + u32(36 + samples) + "WAVE";
    w += "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate) + u16(1) + u16(8);
    w += "data" + u32(samples);
    // Unsigned 8-bit samples have silence at 128; the wave stays within 8 of it.
    for (uint32_t i = 0; i < samples; ++i) w += char(128 + int(8 * std::sin(i * 0.3)));
    return w;
}

// Sounds in a folder of the test's own, reached by relative names through
// the file search; scripts reach the same service through the binding.
class MusicFactoryTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        // SDL reads this when it opens the audio device, so it has to be set before the first
        // sound; the dummy driver needs no hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // mkdtemp overwrites the X characters in place, so the template must be a writable array.
        char tmpl[] = "/tmp/elf-music-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        fs::create_directories(dir + "/sound");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything opens it.
        std::ofstream(dir + "/sound/theme.wav", std::ios::binary) << toneWav(6);
        std::ofstream(dir + "/sound/click.wav", std::ios::binary) << toneWav(6);
        FileUtils::getInstance()->addSearchPath(dir, true);
        // Dropping the old engine first gives each test a new Lua state, without globals such as
        // id or states from the test before.
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
        ASSERT_TRUE(MusicFactory::willPlayBackgroundMusic());
    }
    void TearDown() override {
        // The listener goes while the script engine still exists, and the sounds stop before their
        // files are deleted. The error_code form of remove_all keeps a failed deletion from
        // throwing.
        MusicFactory::resetListener();
        MusicFactory::stopBackgroundMusic();
        MusicFactory::end();
        std::error_code ec;
        fs::remove_all(dir, ec);
        ElfTest::TearDown();
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    std::string dir;
    LuaEngine* lua = nullptr;
};

} // namespace

// The remembered name is the one given, and it goes with pausing although
// resuming continues the same music.
TEST_F(MusicFactoryTest, TheMusicNameFollowsPlayPauseAndStop) {
    // The rows are one running sequence, not separate cases: each starts from the state the
    // previous one left. Resuming after a pause, for example, plays again while the name stays
    // empty until the next play call.
    struct Step {
        const char* code;
        const char* name;
        bool playing;
    } steps[] = {
        {"MusicFactory:preloadBackgroundMusic('sound/theme.wav')", "", false},
        {"MusicFactory:playBackgroundMusic('sound/theme.wav', true)", "sound/theme.wav", true},
        {"MusicFactory:rewindBackgroundMusic()", "sound/theme.wav", true},
        {"MusicFactory:pauseBackgroundMusic()", "", false},
        {"MusicFactory:resumeBackgroundMusic()", "", true},
        {"MusicFactory:playBackgroundMusic('sound/theme.wav')", "sound/theme.wav", true},
        {"MusicFactory:stopBackgroundMusic()", "", false},
        {"MusicFactory:playBackgroundMusic('sound/theme.wav', true)", "sound/theme.wav", true},
        {"MusicFactory:stopBackgroundMusic(true)", "", false},
        {"MusicFactory:playBackgroundMusic('sound/theme.wav', true)", "sound/theme.wav", true},
        {"MusicFactory:luaEnd()", "sound/theme.wav", false}, // shutting down is no stop
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        // Name and playing state are joined into one string, such as "sound/theme.wav|true", so a
        // failure shows both.
        EXPECT_EQ(eval(std::string(s.code) +
                       " result = MusicFactory:getBackgroundMusic() .. '|' .. "
                       "tostring(MusicFactory:isBackgroundMusicPlaying())"),
                  std::string(s.name) + "|" + (s.playing ? "true" : "false"));
    }
}

TEST_F(MusicFactoryTest, EffectsAndVolumesReachTheAudioEngine) {
    // 0.25 and 0.5 are exact in binary, so they come back as the same text. A missing file yields
    // id 0, while real ids are positive and grow. The script leaves id and looped as globals for
    // the later calls to read.
    EXPECT_EQ(eval(R"(
        MusicFactory:setEffectsVolume(0.25)
        MusicFactory:setBackgroundMusicVolume(0.5)
        MusicFactory:preloadEffect('sound/click.wav')
        id = MusicFactory:playEffect('sound/click.wav')
        looped = MusicFactory:playEffect('sound/click.wav', true)
        result = table.concat({MusicFactory:getEffectsVolume(), MusicFactory:getBackgroundMusicVolume(),
                               tostring(id > 0), tostring(looped > id), MusicFactory:playEffect('sound/none.wav')}, ' '))"),
              "0.25 0.5 true true 0");
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    unsigned int id = unsigned(std::stoul(eval("result = id")));
    unsigned int looped = unsigned(std::stoul(eval("result = looped")));
    EXPECT_TRUE(audio->isEffectPlaying(id));
    MusicFactory::pauseEffect(id);
    EXPECT_TRUE(audio->isEffectPaused(id));
    MusicFactory::resumeEffect(id);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    MusicFactory::pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(looped));
    MusicFactory::resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(looped));
    MusicFactory::stopEffect(id);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_TRUE(audio->isEffectPlaying(looped));
    // Unloading a sound also stops the copy still playing, so a new loop is started to test
    // stopAllEffects.
    MusicFactory::unloadEffect("sound/click.wav");
    EXPECT_FALSE(audio->isEffectPlaying(looped));
    looped = MusicFactory::playEffect("sound/click.wav", true);
    MusicFactory::stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(looped));
}

TEST_F(MusicFactoryTest, MissingNamesAreHarmless) {
    // A null name starts nothing and the remembered name reads as an empty string, not null. A nil
    // from Lua is treated the same way.
    MusicFactory::playBackgroundMusic(nullptr);
    EXPECT_STREQ(MusicFactory::getBackgroundMusic(), "");
    EXPECT_FALSE(MusicFactory::isBackgroundMusicPlaying());
    MusicFactory::preloadBackgroundMusic(nullptr);
    MusicFactory::preloadEffect(nullptr);
    MusicFactory::unloadEffect(nullptr);
    EXPECT_EQ(MusicFactory::playEffect(nullptr), 0u);
    EXPECT_EQ(eval("result = MusicFactory:playEffect(nil)"), "0");
}

TEST_F(MusicFactoryTest, OneListenerAtATimeOwnedByTheFactory) {
    LogCapture log;
    MusicFactory::executeListener(4); // none yet: only the log line
    EXPECT_TRUE(log.contains("$change state 4"));
    // The script sets no result, hence "nil". The handler number kept by the factory is nonzero
    // while a listener is set.
    EXPECT_EQ(eval("states = '' MusicFactory:setListener(function(s) states = states .. 'a' .. s end)"), "nil");
    int first = MusicFactory::sScriptHandler;
    ASSERT_NE(first, 0);
    eval("MusicFactory:setListener(function(s) states = states .. 'b' .. s end)");
    // Setting a second listener releases the first, so state 1 reaches only the new function and
    // gives "b1".
    EXPECT_FALSE(lua->isLiveHandler(first));
    MusicFactory::executeListener(1);
    EXPECT_EQ(eval("result = states"), "b1");
    int second = MusicFactory::sScriptHandler;
    eval("MusicFactory:resetListener()");
    EXPECT_FALSE(lua->isLiveHandler(second));
    EXPECT_EQ(MusicFactory::sScriptHandler, 0);
    MusicFactory::executeListener(2);
    // The text is still "b1", which shows that state 2 reached nobody after the reset.
    EXPECT_EQ(eval("result = states"), "b1");
    EXPECT_NE(eval("MusicFactory:setListener(5)").find("error in function 'setListener'."), std::string::npos);
}
