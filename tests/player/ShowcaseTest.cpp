// Runs the real player on the showcase, headless, and checks what a person would see.
#include "Golden.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Image.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using namespace engine;

namespace {

std::string outDir() { return std::string(ELF_TEST_OUTPUT_DIR) + "/showcase"; }

// Runs the player; returns its exit status and fills `output` with what it printed.
int runPlayer(const std::string& args, std::string* output = nullptr) {
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + ELF_PLAYER_PATH + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Replays tests/player/TIMELINE on the showcase for `frames` frames, with its
// writable folder under the output folder; `extra` goes before the game.
int replayShowcase(const std::string& timeline, int frames, const std::string& writable, std::string* output,
                   const std::string& extra = "") {
    return runPlayer("--headless --plain-scripts --frames " + std::to_string(frames) + " --writable " + outDir() + "/" +
                         writable + " --input " ELF_SOURCE_DIR "/tests/player/" + timeline + " " + extra +
                         " " ELF_SOURCE_DIR "/samples/showcase",
                     output);
}

} // namespace

TEST(Showcase, FirstScreenMatchesGolden) {
    std::string shot = outDir() + "/first.png";
    std::remove(shot.c_str());
    std::string out;
    int rc = runPlayer("--headless --plain-scripts --frames 10 --writable " + outDir() + "/writable --screenshot " + shot +
                           " " ELF_SOURCE_DIR "/samples/showcase",
                       &out);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("[LUA ERROR]"), std::string::npos) << out;
    RefPtr<Image> img(autoreleased(new Image()));
    ASSERT_TRUE(img->initWithImageFile(shot)) << out;
    std::vector<uint8_t> px(img->getData(), img->getData() + img->getDataLen());
    EXPECT_TRUE(testing_support::matchesGolden("showcase_menu", px, img->getWidth(), img->getHeight()));
}

// Opens a screen through a timeline, lets it run and compares the last frame.
static void expectScreenMatches(const char* timeline, const char* golden, int frames = 90,
                                bool freshSettings = false) {
    std::string shot = outDir() + "/" + golden + ".png";
    std::remove(shot.c_str());
    // Screens that show what the settings keep start from none.
    if (freshSettings) std::filesystem::remove_all(outDir() + "/writable-" + golden);
    std::string out;
    int rc = replayShowcase(timeline, frames, std::string("writable-") + golden, &out, "--screenshot " + shot);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("[LUA ERROR]"), std::string::npos) << out;
    RefPtr<Image> img(autoreleased(new Image()));
    ASSERT_TRUE(img->initWithImageFile(shot)) << out;
    std::vector<uint8_t> px(img->getData(), img->getData() + img->getDataLen());
    EXPECT_TRUE(testing_support::matchesGolden(golden, px, img->getWidth(), img->getHeight()));
}

TEST(Showcase, FrameworkScreenMatchesGolden) {
    expectScreenMatches("showcase_framework.timeline", "showcase_framework");
}

// A screen built twice sets what the resource map keeps only once.
TEST(Showcase, FrameworkScreenOpensAgainOnASecondVisit) {
    std::string out;
    int rc = replayShowcase("showcase_framework_twice.timeline", 190, "writable", &out);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("[LUA ERROR]"), std::string::npos) << out;
    size_t first = out.find("[showcase] tapped");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("[showcase] tapped", out.find("[showcase] tapped", first + 1) + 1), std::string::npos) << out;
}

TEST(Showcase, EffectsScreenMatchesGolden) {
    expectScreenMatches("showcase_effects.timeline", "showcase_effects");
}

// The 22 curves part way through their moves, the turned card, the squares by vertex z, the tilted floor.
TEST(Showcase, CurvesScreenMatchesGolden) {
    expectScreenMatches("showcase_curves.timeline", "showcase_curves");
}

// Lines, a grid, wrapped rows, a clip, a stencil mask, a ribbon, nine-patches and a proxy, at frame 90.
TEST(Showcase, ContainersScreenMatchesGolden) {
    expectScreenMatches("showcase_containers.timeline", "showcase_containers");
}

// After a tap, a check, a hold, a drag into a slot and a swipe to the second page.
TEST(Showcase, GesturesScreenMatchesGolden) {
    expectScreenMatches("showcase_gestures.timeline", "showcase_gestures", 160);
}

// The tinted and brightened stars, the render texture's picture beside the live subtree, the fading blink, the fountain, the walker.
TEST(Showcase, FlashScreenMatchesGolden) {
    expectScreenMatches("showcase_flash.timeline", "showcase_flash");
}

TEST(Showcase, ListsScreenMatchesGolden) {
    expectScreenMatches("showcase_lists.timeline", "showcase_lists", 130);
}

// The text and clocks screen as it opens: placeholders, the count-down under way, the ticker coming in.
TEST(Showcase, TextClockScreenMatchesGolden) {
    expectScreenMatches("showcase_textclock.timeline", "showcase_textclock", 60);
}

// After the dialog's answers fill both boxes, taps on the live and the frozen word, and "Go!" at zero.
TEST(Showcase, TextClockScreenAnsweredMatchesGolden) {
    expectScreenMatches("showcase_textclock_answered.timeline", "showcase_textclock_answered", 200);
}

// The visit count of fresh settings and the id of the sound just played.
TEST(Showcase, ServicesScreenMatchesGolden) {
    expectScreenMatches("showcase_services.timeline", "showcase_services", 90, true);
}

TEST(Showcase, DialsScreenMatchesGolden) {
    expectScreenMatches("showcase_dials.timeline", "showcase_dials", 200);
}

TEST(Showcase, LabelsScreenMatchesGolden) {
    expectScreenMatches("showcase_labels.timeline", "showcase_labels");
}

TEST(Showcase, LabelsScreenWithItsLinkHeldMatchesGolden) {
    expectScreenMatches("showcase_labels_pressed.timeline", "showcase_labels_pressed");
}

// Either line of a link runs the action the script set for its tag.
TEST(Showcase, TapsOnBothLinesOfALinkRunItsAction) {
    std::string out;
    int rc = replayShowcase("showcase_link_tap.timeline", 70, "writable-link", &out);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[showcase] link tapped 1"), std::string::npos) << out;
    EXPECT_NE(out.find("[showcase] link tapped 2"), std::string::npos) << out;
}

TEST(Showcase, ControllersScreenCaughtMidFadeMatchesGolden) {
    expectScreenMatches("showcase_controllers_fade.timeline", "showcase_controllers_fade");
}

TEST(Showcase, ControllersScreenWithTheDialogShownMatchesGolden) {
    expectScreenMatches("showcase_controllers_dialog.timeline", "showcase_controllers_dialog");
}

// Blocks of every flag set echoed, digests shown and the loopback HTTP answer in.
TEST(Showcase, NetworkScreenMatchesGolden) {
    expectScreenMatches("showcase_network.timeline", "showcase_network", 200);
}

TEST(Showcase, KeyframesScreenMatchesGolden) {
    expectScreenMatches("showcase_keyframes.timeline", "showcase_keyframes");
}

// The first screens of the menu, each as it stands a second and a half after its tap.
TEST(Showcase, SpritesScreenMatchesGolden) { expectScreenMatches("showcase_sprites.timeline", "showcase_sprites"); }
TEST(Showcase, ActionsScreenMatchesGolden) { expectScreenMatches("showcase_actions.timeline", "showcase_actions"); }
TEST(Showcase, TransitionsScreenMatchesGolden) {
    expectScreenMatches("showcase_transitions.timeline", "showcase_transitions");
}
TEST(Showcase, LayoutScreenMatchesGolden) { expectScreenMatches("showcase_layout.timeline", "showcase_layout"); }

TEST(Showcase, ATapOnAMenuButtonOpensItsScreen) {
    std::string out;
    int rc = replayShowcase("showcase_menu_tap.timeline", 90, "writable", &out);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[showcase] tapped"), std::string::npos) << out;
    EXPECT_NE(out.find("[Lua]:load script/showcase/sprites.lua."), std::string::npos) << out;
}

TEST(Showcase, TapsLandOnTheDesignAreaOfALetterboxedWindow) {
    std::string out;
    int rc = replayShowcase("showcase_wide_tap.timeline", 60, "writable-wide", &out, "--size 1280x720");
    ASSERT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("[Lua]:load script/showcase/sprites.lua."), std::string::npos) << out;
}

TEST(Player, ScriptErrorsAreLoggedAndTheGameRunsOn) {
    std::string game = outDir() + "/erroring";
    std::string cmd = "mkdir -p " + game + "/script";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    FILE* f = fopen((game + "/script/Entries.lua").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("CCDirector:sharedDirector():runWithScene(CCScene:create())\n"
          "local n = 0\n"
          "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()\n"
          "  n = n + 1\n"
          "  if n == 2 then error('boom in a handler') end\n"
          "  if n == 5 then os.exit(7) end\n"
          "end, 0, false)\n"
          "local t = nil\n"
          "print(t.field) -- the entry script fails here\n",
          f);
    fclose(f);
    std::string out;
    std::string logFile = outDir() + "/erroring.log";
    std::remove(logFile.c_str());
    EXPECT_EQ(runPlayer("--headless --plain-scripts --frames 30 --log " + logFile + " " + game, &out), 7) << out;
    EXPECT_NE(out.find("[LUA ERROR]"), std::string::npos) << out;
    EXPECT_NE(out.find("boom in a handler"), std::string::npos) << out;
    EXPECT_NE(out.find("enterGame!"), std::string::npos) << out; // the boot went on after the error
    // --log keeps a copy of the log, down to the exit request.
    FILE* lf = fopen(logFile.c_str(), "r");
    ASSERT_NE(lf, nullptr);
    std::string logged;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, lf)) > 0) logged.append(buf, n);
    fclose(lf);
    EXPECT_NE(logged.find("boom in a handler"), std::string::npos) << logged;
    EXPECT_NE(logged.find("script asked to exit with status 7"), std::string::npos) << logged;
}

TEST(Player, BadGameFoldersAndTimelinesStopWithStatus2) {
    std::string out;
    EXPECT_EQ(runPlayer("--headless --frames 1 /nonexistent/game", &out), 2);
    EXPECT_NE(out.find("does not exist"), std::string::npos) << out;
    EXPECT_EQ(runPlayer("--headless --frames 1 " ELF_SOURCE_DIR "/samples", &out), 2);
    EXPECT_NE(out.find("Entries.lua is missing"), std::string::npos) << out;
    std::string bad = outDir() + "/bad.timeline";
    FILE* f = fopen(bad.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("1 quit\n2 touch began 0 1\n", f);
    fclose(f);
    EXPECT_EQ(runPlayer("--headless --input " + bad + " " ELF_SOURCE_DIR "/samples/showcase", &out), 2);
    EXPECT_NE(out.find("bad.timeline:2: touch needs PHASE ID X Y"), std::string::npos) << out;
}
