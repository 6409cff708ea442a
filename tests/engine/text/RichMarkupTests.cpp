/*
 * Feeds markup strings to RichMarkup::parse and checks the styled runs, the links and the error it
 * gives back. The tests go through parse() below, which starts from the style of base() and
 * gathers the outputs in one Parsed value. Accepted markup is compared run by run; refused markup
 * must give an error and no output.
 */
#include "engine/text/RichMarkup.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The half-opaque white makes a colour tag that loses the inherited alpha show up as something
// other than 0.5.
TextRunStyle base() {
    TextRunStyle s;
    s.fontName = "DejaVu Sans";
    s.fontSize = 20;
    s.color = Color4F(1, 1, 1, 0.5f);
    return s;
}

struct Parsed {
    std::vector<TextRun> runs;
    std::vector<RichLink> links;
    std::string error;
    bool ok = false;
};

Parsed parse(const std::string& text, float scale = 1) {
    Parsed p;
    p.ok = RichMarkup::parse(text, base(), scale, p.runs, p.links, p.error);
    return p;
}

} // namespace

TEST(RichMarkup, StylesNestAndRestore) {
    Parsed p = parse("a[b]b[i]c[/i][/b][u]d[/u][color=#FF0000]e[/color][size=10]f[/size]g[br]h [[x]");
    ASSERT_TRUE(p.ok) << p.error;
    // One run each for a to f, then the tail: [br] turns into a newline and [[ into a literal
    // bracket without starting a new run.
    ASSERT_EQ(p.runs.size(), 7u);
    EXPECT_EQ(p.runs[0].text, "a");
    EXPECT_TRUE(p.runs[1].style.bold && !p.runs[1].style.italic);
    EXPECT_TRUE(p.runs[2].style.bold && p.runs[2].style.italic);
    EXPECT_TRUE(p.runs[3].style.underline && !p.runs[3].style.bold);
    // #RRGGBB keeps the base opacity; #AARRGGBB would set it.
    EXPECT_EQ(p.runs[4].style.color, Color4F(1, 0, 0, 0.5f));
    EXPECT_EQ(p.runs[5].style.fontSize, 10);
    EXPECT_EQ(p.runs[6].text, "g\nh [x]"); // neighbours in the base style merge
    EXPECT_EQ(p.runs[6].style.color, base().color);
}

TEST(RichMarkup, LinksCarryTagAndColoursAndScaleSizes) {
    Parsed p = parse("go [link tag=7 normal=#00000000 selected=#80FF0000][size=12]here[/size][/link]!", 2);
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.links.size(), 1u);
    EXPECT_EQ(p.links[0].tag, 7);
    EXPECT_EQ(p.links[0].normalColor, 0x00000000u);
    EXPECT_EQ(p.links[0].selectedColor, 0x80FF0000u);
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[1].text, "here");
    // The run stores the index into the links, here 0, not the tag 7; -1 marks text outside a
    // link.
    EXPECT_EQ(p.runs[1].style.link, 0);
    EXPECT_EQ(p.runs[1].style.fontSize, 24); // points times the scale
    EXPECT_EQ(p.runs[2].style.link, -1);
}

TEST(RichMarkup, MalformedMarkupIsRefused) {
    const char* const cases[] = {
        "[b]never closed",
        "closed [/b] without opening",
        "[b][i]crossed[/b][/i]",
        "[blink]unknown[/blink]",
        "[color=red]named colours are not ours[/color]",
        "[color=#12345]short[/color]",
        "[size=0]zero[/size]",
        "[size=big]word[/size]",
        "[link]no tag[/link]",
        "[link tag=x]bad tag[/link]",
        "[link tag=1 hover=#FFFFFFFF]unknown attribute[/link]",
        "[link tag=1][link tag=2]nested[/link][/link]",
        "[br=1]",
        "[unterminated",
        "[]",
        "[b [i]]",
    };
    for (const char* text : cases) {
        Parsed p = parse(text);
        EXPECT_FALSE(p.ok) << text;
        EXPECT_FALSE(p.error.empty()) << text;
        // Text read before the fault must not leak out: "closed " comes ahead of the bad [/b], yet
        // no run is returned.
        EXPECT_TRUE(p.runs.empty() && p.links.empty()) << text;
    }
}

TEST(RichMarkup, DeepNestingIsRefusedNotRecursed) {
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "[b]";
    Parsed p = parse(deep + "x");
    EXPECT_FALSE(p.ok);
}
