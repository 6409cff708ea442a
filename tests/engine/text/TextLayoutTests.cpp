/*
 * Checks how TextLayout breaks runs into lines, aligns them, boxes links and picks a font for each
 * character. Expected widths and positions are mostly measured with the same font through width()
 * instead of being written as numbers. Line breaking is driven by a table of cases, while the
 * other tests call layout() themselves and read the glyphs, lines and link boxes it leaves in the
 * object.
 */
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

TextRunStyle plain(float size = 20) {
    TextRunStyle s;
    s.fontName = "DejaVu Sans";
    s.fontSize = size;
    return s;
}

std::vector<std::string> wrap(const std::string& text, float width, LineMode mode = LineMode::Wrap) {
    TextLayout layout;
    layout.layout({TextRun{text, plain()}}, mode, width, TextHAlignment::LEFT, 0);
    return layout.lineTexts();
}

float width(const std::string& text) { return TextLayout::measure(text, plain()); }

} // namespace

// Line breaking, each case measured against the width of a reference text so
// the table holds whatever the font's exact advances are.
struct BreakCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores, and must be
    // unique in the table.
    const char* name;
    std::string text;
    std::string fitsExactly; // the line width is set to this text's width
    std::vector<std::string> lines;
    LineMode mode = LineMode::Wrap;
};

class LineBreaking : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksWhereExpected) {
    const BreakCase& c = GetParam();
    // Half a pixel of slack absorbs kerning that differs once the text goes on.
    EXPECT_EQ(wrap(c.text, width(c.fitsExactly) + 0.5f, c.mode), c.lines);
}

// In a row such as "one two   three", the limit is the width of "one two", and the three spaces at
// the break belong to neither expected line.
static const BreakCase kBreakCases[] = {
    {"AtSpaces", "one two three", "one two", {"one two", "three"}},
    {"SpacesAtTheBreakTakeNoRoom", "one two   three", "one two", {"one two", "three"}},
    {"LongWordSplitsWhereItOverflows", "abcdefgh", "abcde", {"abcde", "fgh"}},
    {"NewlinesAlwaysBreak", "a\nb", "a b c d", {"a", "b"}},
    {"EmptyLinesSurvive", "a\n\nb\n", "a b c d", {"a", "", "b", ""}},
    {"BetweenCJKCharacters", "\u4e00\u4e8c\u4e09\u56db\u4e94\u516d", "\u4e00\u4e8c\u4e09\u56db",
     {"\u4e00\u4e8c\u4e09\u56db", "\u4e94\u516d"}},
    // A closing mark may not start a line: it takes its character with it.
    {"ClosingPunctuationStaysBehind", "\u4e00\u4e8c\u4e09\u56db\u3002\u4e94", "\u4e00\u4e8c\u4e09\u56db",
     {"\u4e00\u4e8c\u4e09", "\u56db\u3002\u4e94"}},
    // An opening bracket may not end a line.
    {"OpeningBracketMovesOn", "\u4e00\u4e8c\u4e09\u300c\u56db\u4e94", "\u4e00\u4e8c\u4e09\u300c",
     {"\u4e00\u4e8c\u4e09", "\u300c\u56db\u4e94"}},
    {"LatinWordInCJKKeepsTogether", "\u4e00\u4e8cabc\u4e09", "\u4e00\u4e8cab", {"\u4e00\u4e8c", "abc\u4e09"}},
    {"EllipsisCutsEachLine", "abcdefgh\nab", "abc...", {"abc...", "ab"}, LineMode::Ellipsis},
};

INSTANTIATE_TEST_SUITE_P(Text, LineBreaking, ::testing::ValuesIn(kBreakCases),
                         [](const ::testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST(TextLayout, AlignsLinesWithinTheWidth) {
    const float box = 300;
    for (auto align : {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
        TextLayout layout;
        // The wrap width is 0 because the newline alone breaks this text; the lines are aligned
        // within the last argument, the box of 300.
        layout.layout({TextRun{"wide line here\nx", plain()}}, LineMode::Unlimited, 0, align, box);
        ASSERT_EQ(layout.lineCount(), 2u);
        // The last glyph is the "x" of the second line.
        float x = layout.glyphs().back().x;
        float expected = align == TextHAlignment::LEFT ? 0 : align == TextHAlignment::CENTER ? (box - width("x")) / 2
                                                                                           : box - width("x");
        EXPECT_NEAR(x, expected, 1.0f) << int(align);
    }
}

TEST(TextLayout, LinkSplitOverTwoLinesGivesOneBoxPerLine) {
    TextRunStyle link = plain();
    link.link = 0;
    std::vector<TextRun> runs = {{"see ", plain()}, {"this long link", link}, {" now", plain()}};
    TextLayout layout;
    layout.layout(runs, LineMode::Wrap, width("see this long"), TextHAlignment::LEFT, 0);
    ASSERT_EQ(layout.lineTexts(), (std::vector<std::string>{"see this long", "link now"}));
    ASSERT_EQ(layout.links().size(), 2u);
    const Rect& first = layout.links()[0].rect;
    const Rect& second = layout.links()[1].rect;
    // The link begins after "see ". Taking "this" away from "see this" leaves that start without
    // depending on how a trailing space is measured.
    EXPECT_NEAR(first.origin.x, width("see this") - width("this"), 1.0f);
    EXPECT_NEAR(first.getMaxX(), width("see this long"), 1.0f);
    EXPECT_NEAR(second.origin.x, 0, 0.01f);
    EXPECT_NEAR(second.size.width, width("link"), 1.0f);
    // Here y grows downward, and the two boxes touch with no gap between the lines.
    EXPECT_NEAR(second.origin.y, first.getMaxY(), 0.01f); // the next line down
}

TEST(TextLayout, CharactersMissingFromTheFontComeFromTheFallbacks) {
    TextLayout layout;
    layout.layout({TextRun{"A\u4e2d", plain()}}, LineMode::Unlimited, 0, TextHAlignment::LEFT, 0);
    ASSERT_EQ(layout.glyphs().size(), 2u);
    FontFace* cjk = FontCache::getInstance()->cjkFallback();
    ASSERT_NE(cjk, nullptr) << "fonts-wqy-microhei is not installed";
    // Faces are compared by address, so the layout has to use the very object the cache returns
    // here.
    EXPECT_NE(layout.glyphs()[0].face, cjk);
    EXPECT_EQ(layout.glyphs()[1].face, cjk);
    // Glyph 0 is the missing-character glyph of a font, so any other index shows that the fallback
    // really has this character.
    EXPECT_NE(layout.glyphs()[1].glyph, 0u);
}

TEST(TextLayout, BrokenUtf8NeitherCrashesNorLosesTheRest) {
    TextLayout layout;
    // "cd" is appended separately because the hex escape would otherwise swallow both letters.
    // Neither bad byte can be decoded: 0xff never occurs in UTF-8, and 0xc3 needs a continuation
    // byte that "c" is not. Each still takes one glyph, which gives 2 + 2 + 2 = 6.
    layout.layout({TextRun{std::string("ab\xff\xc3", 4) + "cd", plain()}}, LineMode::Unlimited, 0,
                  TextHAlignment::LEFT, 0);
    EXPECT_EQ(layout.glyphs().size(), 6u);
}
