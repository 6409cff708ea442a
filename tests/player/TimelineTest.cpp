/*
 * Pins down the text format that scripts input for the player, its command line, and its minimise
 * and restore bookkeeping. The timeline tests feed text to parseTimeline and inspect the events,
 * then print those through formatEvent and parse them again, so that reader and printer have to
 * agree. A failed parse returns false and leaves a message in err that opens with the line number.
 * The option and window tests stand apart from the timeline and call parseOptions and
 * WindowLifecycle directly.
 */
#include "Options.h"
#include "Timeline.h"
#include "WindowLifecycle.h"
#include <gtest/gtest.h>

using namespace player;
using K = TimelineEvent::Kind;

// The thirteen lines give eleven events, because the comment line and the blank line yield none.
// The frame 2 line is written after the frame 3 and 4 lines, so finding it at ev[0] shows the
// sort.
TEST(Timeline, ParsesEveryEventAndSortsByFrame) {
    const char* text =
        "# a comment line\n"
        "\n"
        "3 touch began 1 120.5 40   # trailing comment\n"
        "3 touch moved 1 121 41\n"
        "4 touch ended 1 121 41\n"
        "2 touch cancelled 2 0 0\n"
        "5 text Hello #1 world  \n"
        "6 key back\n"
        "7 background\n"
        "8 foreground\n"
        "9 screenshot out/shot.png\n"
        "10 memory\n"
        "11 quit\n";
    std::vector<TimelineEvent> ev;
    std::string err;
    ASSERT_TRUE(parseTimeline(text, ev, err)) << err;
    ASSERT_EQ(ev.size(), 11u);
    EXPECT_EQ(ev[0].kind, K::TouchCancelled);
    EXPECT_EQ(ev[0].frame, 2);
    EXPECT_EQ(ev[1].kind, K::TouchBegan);
    EXPECT_FLOAT_EQ(ev[1].x, 120.5f);
    EXPECT_EQ(ev[1].id, 1);
    EXPECT_EQ(ev[2].kind, K::TouchMoved); // same frame keeps file order
    EXPECT_EQ(ev[4].kind, K::Text);
    // A # opens a comment on the touch line above, but text runs to the end of its line, so "#1"
    // and both trailing spaces belong to the event.
    EXPECT_EQ(ev[4].text, "Hello #1 world  ");
    EXPECT_EQ(ev[5].kind, K::KeyBack);
    EXPECT_EQ(ev[8].text, "out/shot.png");
    EXPECT_EQ(ev[9].kind, K::Memory);
    EXPECT_EQ(ev[10].kind, K::Quit);
    // Every event prints back to a line that parses to the same event.
    for (auto& e : ev) {
        std::vector<TimelineEvent> again;
        ASSERT_TRUE(parseTimeline(formatEvent(e), again, err)) << formatEvent(e);
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].kind, e.kind);
        EXPECT_EQ(again[0].frame, e.frame);
        EXPECT_EQ(again[0].text, e.text);
        EXPECT_FLOAT_EQ(again[0].x, e.x);
    }
}

TEST(Timeline, TypedTextAndKeys) {
    std::vector<TimelineEvent> ev;
    std::string err;
    // The space before the first newline is part of the typed text and has to survive both this
    // parse and the round trip below.
    ASSERT_TRUE(parseTimeline("3 ime Ada #1 \n4 ime backspace\n5 ime enter\n", ev, err)) << err;
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, K::ImeText);
    EXPECT_EQ(ev[0].text, "Ada #1 ") << "the rest of the line as written";
    EXPECT_EQ(ev[1].kind, K::ImeBackspace);
    EXPECT_EQ(ev[2].kind, K::ImeEnter);
    for (auto& e : ev) {
        std::vector<TimelineEvent> again;
        ASSERT_TRUE(parseTimeline(formatEvent(e), again, err)) << err;
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].kind, e.kind);
        EXPECT_EQ(again[0].text, e.text);
    }
    // ime without an argument is an error, not an empty text event.
    EXPECT_FALSE(parseTimeline("3 ime\n", ev, err));
    EXPECT_NE(err.find("1:"), std::string::npos) << err;
}

TEST(Timeline, MalformedLinesNameTheirLine) {
    const struct { const char* text; const char* message; } cases[] = {
        {"x touch began 1 2 3", "1: frame number expected"},
        {"0 quit", "1: frame number expected"},
        {"1 quit\n2 touch began 1 2", "2: touch needs PHASE ID X Y"},
        {"1 touch pressed 1 2 3", "1: unknown touch phase"},
        {"1 touch began 1 two 3", "1: touch X and Y must be numbers"},
        {"1 touch began 1 2 -1e39", "1: touch X and Y must be numbers"}, // beyond float: would be infinite
        {"1 key home", "1: only \"key back\" is known"},
        {"1 quit now", "1: quit takes no arguments"},
        {"1 screenshot", "1: screenshot needs one PATH"},
        {"1 memory now", "1: memory takes no arguments"},
        {"\n\n3 jump", "3: unknown event \"jump\""},
        {"4", "1: event expected"},
    };
    for (auto& c : cases) {
        std::vector<TimelineEvent> ev;
        std::string err;
        EXPECT_FALSE(parseTimeline(c.text, ev, err)) << c.text;
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.text << " -> " << err;
        // Failure leaves no events behind, even when an earlier line was good, as with "1 quit"
        // before the short touch line.
        EXPECT_TRUE(ev.empty());
    }
}

// A stray CR before the line end cannot survive being written back, so none is kept.
TEST(Timeline, TextAnswerKeepsNoTrailingCarriageReturn) {
    std::vector<TimelineEvent> ev;
    std::string err;
    // The first line ends in two CRs: one belongs to the CRLF ending, the other is stray, and
    // neither may reach the text. The CR after quit must not count as an argument either.
    ASSERT_TRUE(parseTimeline("1 text hi\r\r\n2 quit\r\n", ev, err)) << err;
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].text, "hi");
    std::vector<TimelineEvent> again;
    ASSERT_TRUE(parseTimeline(formatEvent(ev[0]), again, err)) << err;
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, ev[0].text);
}

TEST(PlayerOptions, CommandLine) {
    const char* good[] = {"elf-player", "--headless", "--size", "320x200", "--frames", "5", "--fixed-dt", "0.5",
                          "--plain-scripts", "--script-key", "abcd", "game"};
    Options o;
    std::string err;
    // The 12 is the number of entries in good, program name included, and has to change with the
    // list.
    ASSERT_TRUE(parseOptions(12, const_cast<char**>(good), o, err)) << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    EXPECT_EQ(o.frames, 5);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.5f);
    EXPECT_TRUE(o.plainScripts);
    EXPECT_TRUE(o.scriptKeySet);
    EXPECT_EQ(o.gameDir, "game");
    // In order: no game directory, a size that is not WxH, zero frames, an option without its
    // value, an unknown option, and two directories.
    const std::vector<std::vector<const char*>> bad = {
        {"elf-player"}, {"elf-player", "--size", "big", "g"}, {"elf-player", "--frames", "0", "g"},
        {"elf-player", "--frames"}, {"elf-player", "--bogus", "g"}, {"elf-player", "a", "b"},
    };
    for (auto& argv : bad) {
        Options x;
        EXPECT_FALSE(parseOptions(int(argv.size()), const_cast<char**>(argv.data()), x, err)) << argv.back();
    }
}

TEST(WindowLifecycle, ForegroundOnlyAfterABackground) {
    player::WindowLifecycle w;
    struct Step {
        bool minimise; // else restore
        bool runs;
    } steps[] = {
        {false, false}, // a maximised window brought back: no foreground without a background
        {true, true},   {true, false}, {false, true}, {false, false},
    };
    // All steps act on the same object, so their order matters. A repeated minimise returns false,
    // and a restore returns true once per background: the calls give false, true, false, true,
    // false.
    for (const Step& s : steps) EXPECT_EQ(s.minimise ? w.minimized() : w.restored(), s.runs);
    EXPECT_FALSE(w.inBackground());
}
