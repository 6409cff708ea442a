/*
 * Checks how LabelBMFont turns a string and a .fnt file into placed character sprites. Labels are
 * built from one small fixture font, so the expected positions, line counts and sizes can be
 * worked out by hand from its metrics. One test writes broken .fnt files to the output directory
 * and expects creation to fail with a log line, while a label that already has a font keeps it.
 * Loaded font data is cached between labels, so the fixture purges it after each test.
 */
#include "GLFixture.h"
#include "LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace testing_support;

namespace {

const char* const kFont = "text/bmfont/blocky.fnt";

// The fixture font: every glyph advances 12, space 8, line height 18, "AV" kerns by -3.
float xOf(LabelBMFont* label, size_t index) { return label->getCharacterSprite(index)->getPosition().x; }
// The index counts characters of the string, spaces and line breaks included. Characters that draw
// nothing have a null sprite, so these helpers may only be given ones that are drawn. Y grows
// upwards: an earlier line has the larger value.
float yOf(LabelBMFont* label, size_t index) { return label->getCharacterSprite(index)->getPosition().y; }

} // namespace

class BMFontTest : public GLTest {
protected:
    void TearDown() override {
        // Purged before the base teardown, so cached fonts and their page textures are let go
        // while the fixture is still up.
        LabelBMFont::purgeCachedData();
        GLTest::TearDown();
    }
};

TEST_F(BMFontTest, LaysCharactersOutByAdvanceKerningAndPage) {
    LabelBMFont* label = LabelBMFont::create("AV A2", kFont);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getConfiguration()->getPageCount(), 2u);
    EXPECT_EQ(label->getCharacterSprite(2), nullptr); // a space draws nothing
    // Subtracting two positions cancels the glyph offsets and leaves advance plus kerning: 12 - 3
    // = 9 from A to V. Indices 3 and 4 are the second A and the 2, a pair without kerning.
    EXPECT_FLOAT_EQ(xOf(label, 1) - xOf(label, 0), 12 - 3);
    EXPECT_FLOAT_EQ(xOf(label, 4) - xOf(label, 3), 12);
    // Adds up to 53 for A, the kerning, V, the space, A and 2. The space counts towards the width
    // although it has no sprite.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 12 - 3 + 12 + 8 + 12 + 12);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 18);
    // Letters and digits live on different pages.
    EXPECT_NE(label->getCharacterSprite(0)->getTexture(), label->getCharacterSprite(4)->getTexture());
    EXPECT_EQ(label->getCharacterSprite(0)->getTexture(), label->getConfiguration()->getPageTexture(0));
}

TEST_F(BMFontTest, WidthBreaksAtSpacesOrAnywhereWithoutSpace) {
    // "HELLO WORLD": each word is 60 wide, the space 8.
    LabelBMFont* label = LabelBMFont::create("HELLO WORLD", kFont, 70);
    ASSERT_NE(label, nullptr);
    // The whole text needs 60 + 8 + 60 = 128, more than 70, so it breaks at the space. The space
    // keeps index 5, which makes W index 6.
    EXPECT_EQ(label->getLineCount(), 2u);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 36);
    EXPECT_FLOAT_EQ(xOf(label, 6), xOf(label, 0)); // "W" starts the second line
    EXPECT_FLOAT_EQ(yOf(label, 0) - yOf(label, 6), 18);

    // A word longer than the width stays whole unless lines may break without space.
    label->setString("HELLOWORLD");
    EXPECT_EQ(label->getLineCount(), 1u);
    label->setLineBreakWithoutSpace(true);
    EXPECT_EQ(label->getLineCount(), 2u);
    // Five letters take 60 of the 70 available; a sixth would reach 72.
    EXPECT_FLOAT_EQ(xOf(label, 5), xOf(label, 0)); // broken after five characters
}

TEST_F(BMFontTest, AlignsLinesWithinTheWidth) {
    // The line break holds index 2, so index 3 is the lone H of the second line, 12 wide. Centred
    // it starts at (100 - 12) / 2 = 44 and its middle lies at 50; on the right it starts at 88 and
    // its middle lies at 94.
    LabelBMFont* label = LabelBMFont::create("HE\nH", kFont, 100);
    ASSERT_NE(label, nullptr);
    struct Case { TextHAlignment align; float firstX; };
    // Glyph centre = line start + xoffset 1 + half the 10 wide glyph.
    for (Case c : {Case{TextHAlignment::LEFT, 6}, Case{TextHAlignment::CENTER, 50 - 6 + 6},
                   Case{TextHAlignment::RIGHT, 100 - 12 + 6}}) {
        label->setAlignment(c.align);
        EXPECT_FLOAT_EQ(xOf(label, 3), c.firstX) << int(c.align);
    }
}

TEST_F(BMFontTest, MalformedFilesAreRefusedWithALogLine) {
    struct Case { const char* why; std::string text; };
    const std::string common = "common lineHeight=18 base=15 scaleW=64 scaleH=64 pages=1\n";
    const std::string page = "page id=0 file=\"blocky_0.png\"\n";
    // The glyph outside its page spans x 60 to 70 on a page 64 wide. The binary text gives its
    // length because it contains zero bytes: 11 are written out and the twelfth is the literal's
    // own terminator.
    const Case cases[] = {
        {"no common line", page + "char id=65 x=2 y=2 width=10 height=14 xadvance=12 page=0\n"},
        {"no page", common},
        {"bad number", common + page + "char id=65 x=2 y=two width=10 height=14 xadvance=12\n"},
        {"unterminated quote", common + "page id=0 file=\"blocky_0.png\n"},
        {"zero line height", "common lineHeight=0 pages=1\n" + page},
        {"char on a missing page", common + page + "char id=65 x=2 y=2 width=10 height=14 xadvance=12 page=3\n"},
        {"glyph outside its page", common + page + "char id=65 x=60 y=2 width=10 height=14 xadvance=12\n"},
        {"page texture missing", common + "page id=0 file=\"nothing_here.png\"\n"},
        {"negative rectangle", common + page + "char id=65 x=2 y=2 width=-1 height=14 xadvance=12\n"},
        {"huge number", common + page + "char id=65 x=99999999999999999999 y=2 width=1 height=1 xadvance=1\n"},
        {"binary noise", std::string("\x89PNG\r\n\x1a\n\0\0\0", 12)},
    };
    namespace fs = std::filesystem;
    fs::path dir = fs::path(ELF_TEST_OUTPUT_DIR) / "bmfont";
    fs::create_directories(dir);
    // The page image has to lie beside the broken files, so that a refusal comes from the fault
    // under test and not from an absent texture. Overwriting lets the test run again in the same
    // directory.
    fs::copy_file(fs::path(ELF_SOURCE_DIR) / "tests/fixtures/text/bmfont/blocky_0.png", dir / "blocky_0.png",
                  fs::copy_options::overwrite_existing);
    int n = 0;
    for (const Case& c : cases) {
        fs::path file = dir / ("bad" + std::to_string(n++) + ".fnt");
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the label reads it. Binary mode keeps the bytes as written.
        std::ofstream(file, std::ios::binary) << c.text;
        LogCapture logs;
        EXPECT_EQ(LabelBMFont::create("A", file.c_str()), nullptr) << c.why;
        EXPECT_TRUE(logs.contains("LabelBMFont: refusing")) << c.why;
        // A label keeps its font when asked to switch to a bad one.
        LabelBMFont* label = LabelBMFont::create("A", kFont);
        // The label is made with the good font first; after the refused switch both its font name
        // and its sprites must still be there.
        label->setFntFile(file.c_str());
        EXPECT_STREQ(label->getFntFile(), kFont) << c.why;
        EXPECT_NE(label->getCharacterSprite(0), nullptr) << c.why;
    }
}

TEST_F(BMFontTest, MissingCharactersAreSkippedWithALogLine) {
    LogCapture logs;
    LabelBMFont* label = LabelBMFont::create("AzA", kFont);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(logs.contains("has no character U+007A"));
    EXPECT_EQ(label->getCharacterSprite(1), nullptr);
    // The skipped z keeps its index but takes no width: the second A follows after one advance of
    // 12, not two.
    EXPECT_FLOAT_EQ(xOf(label, 2) - xOf(label, 0), 12);
}
