/*
 * Runs the application delegate through background, foreground and game start, and checks the
 * steps by their traces in script globals, the director and the log. Host settings have to be
 * filled in before enterGame, which applies them. The settings, the keys, the compression flag and
 * the registered handlers are shared by the whole process, so the fixture resets them after each
 * test.
 */
#include "AppFixture.h"
#include "LogCapture.h"
#include "app/AppDelegate.h"
#include "app/HostSettings.h"
#include "network/BlockData.h"
#include "app/LuaCaller.h"
#include "app/SystemHelper.h"
#include "Common/VeskEventManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "lua/XXTeaLuaLoader.h"

using app_testing::AppTest;

namespace {

class LifecycleTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // This is a copy, while current() hands out the shared object itself; a reference kept
        // here would follow the test's changes and restore nothing.
        saved = elf::HostSettings::current();
    }
    void TearDown() override {
        elf::HostSettings::current() = saved;
        elf::SystemHelper::resetListener();
        // Checking out a name that was not checked in does nothing, so this also suits tests that
        // leave "Entries" alone.
        elf::LuaCaller::getInstance()->checkOut("Entries");
        VESK::VeskEventManager::getInstance()->unregisterScriptHandler();
        XXTeaLuaLoader::setXXTeaKey(nullptr);
        XXTeaLuaLoader::mCompressed = false;
        engine::FileUtils::getInstance()->setResourceKey("");
        AppTest::TearDown();
    }
    elf::HostSettings saved;
};

TEST_F(LifecycleTest, BackgroundAndForegroundSteps) {
    // All three receivers append to one string, so the journal shows their order relative to each
    // other and not just that each was called.
    ASSERT_TRUE(run(R"(
        journal = ''
        SystemHelper:setListener(function(s) journal = journal .. 'state' .. s .. ';' end)
        LuaCaller:getInstance():checkIn('Entries', function(t) journal = journal .. t .. ';' end)
        VeskEventManager:getInstance():registerScriptHandler(function(e, o, a)
            journal = journal .. 'event' .. e .. ',' .. tostring(o) .. ';' end)
    )"));
    engine::Director* director = engine::Director::getInstance();
    // Started first so that the check after entering the background sees a real change from
    // running to stopped.
    director->startAnimation();
    elf::AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(text("journal"), "state1;");
    // Coming back adds three entries in a fixed order: state 2, the "Sync" call to "Entries", then
    // the event. The journal is not cleared, so the text compared next still begins with
    // "state1;".
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    // 4294967295 arrives as the integer -1.
    EXPECT_EQ(text("journal"), "state1;state2;Sync;event-1,nil;");
}

TEST_F(LifecycleTest, EnterGameAppliesTheSettingsAndRunsTheEntryScript) {
    testing_support::LogCapture log;
    // A reference, so the assignments below change the settings that enterGame reads.
    elf::HostSettings& s = elf::HostSettings::current();
    s.entryScript = "boot/Entries.lua";
    s.resourceKey = "rkey";
    s.scriptKey = "skey";
    s.compressedModules = true;
    s.languageMap = "language/strings.plist";
    s.blockSeedMultiplier = 69069;
    s.blockSeedIncrement = 1;
    elf::AppDelegate app;
    app.enterGame();
    uint32_t multiplier = 0, increment = 0;
    block_get_generator(&multiplier, &increment);
    EXPECT_EQ(multiplier, 69069u);
    EXPECT_EQ(increment, 1u);
    const elf::HostSettings d = elf::HostSettings::defaults(); // the build configuration's generator
    EXPECT_EQ(d.blockSeedMultiplier, 1103515245u);
    EXPECT_EQ(d.blockSeedIncrement, 12345u);
    // The fixture does not reset the generator, so it is done here, ahead of the first ASSERT
    // below, which would leave the test on failure.
    block_set_generator(d.blockSeedMultiplier, d.blockSeedIncrement);
    EXPECT_EQ(engine::FileUtils::getInstance()->getResourceKey(), "rkey");
    ASSERT_NE(XXTeaLuaLoader::getXXTeaKey(), nullptr);
    EXPECT_STREQ(XXTeaLuaLoader::getXXTeaKey(), "skey");
    EXPECT_TRUE(XXTeaLuaLoader::mCompressed);
    lua_getglobal(L, "entryRan");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    EXPECT_EQ(text("missing"), "") << "classes the entry script could not reach";
    EXPECT_TRUE(log.contains("enterGame!"));
    // By now a handler is checked in under "Entries": it answers 1 and leaves the text it was
    // given in the global synced.
    EXPECT_EQ(elf::LuaCaller::getInstance()->call("Entries", "Sync"), 1);
    EXPECT_EQ(text("synced"), "Sync");
}

TEST_F(LifecycleTest, AnEntryScriptErrorIsLoggedAndTheBootGoesOn) {
    testing_support::LogCapture log;
    elf::HostSettings& s = elf::HostSettings::current();
    s.entryScript = "boot/Broken.lua";
    s.scriptKey.clear();
    elf::AppDelegate app;
    app.enterGame();
    EXPECT_TRUE(log.contains("[LUA ERROR]"));
    EXPECT_TRUE(log.contains("entry script failed on purpose"));
    EXPECT_TRUE(log.contains("enterGame!"));
    EXPECT_EQ(XXTeaLuaLoader::getXXTeaKey(), nullptr); // an empty script key means plain modules
}

} // namespace
