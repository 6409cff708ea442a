/*
 * Renders short strings with TextRenderer::render and examines the bitmap: its size, padding, line
 * count, and the colour and place of its pixels. inkOf() reduces a bitmap to the box around its
 * visible pixels, so placement can be checked without reference images. The tests on font names
 * purge the shared FontCache so that names are resolved afresh. LogCapture tells a refusal or
 * fallback that is logged from one that is silent.
 */
#include "LogCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextRenderer.h"
#include <gtest/gtest.h>
#include <climits>
#include <limits>

using namespace engine;
using namespace testing_support;

namespace {

TextStyle style(float size = 24) {
    TextStyle s;
    s.fontName = "DejaVu Sans";
    s.fontSize = size;
    return s;
}

// Bounding box of pixels with alpha above a threshold.
struct Ink {
    // The box starts inside out, so the first visible pixel sets all four edges. If there is none,
    // right stays -1, which empty() tests.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Alpha is the fourth byte of a pixel, and row 0 is the top. The default threshold skips faint
// smoothed edges; a lower one takes them in, as the tightness check does with 10.
Ink inkOf(const TextBitmap& b, int threshold = 64) {
    Ink ink;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.pixels[(size_t(y) * b.width + x) * 4 + 3] > threshold) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

} // namespace

TEST(TextRenderer, FittedTextIsPremultipliedAndTight) {
    TextBitmap b;
    TextStyle s = style();
    // Premultiplied, a fully covered pixel comes to about (128, 64, 0, 128): red is 1 x 0.5 and
    // green 0.5 x 0.5 of 255. No colour channel may therefore exceed alpha, and red equals it.
    s.fill = Color4F(1, 0.5f, 0, 0.5f);
    ASSERT_TRUE(TextRenderer::render("Hello", s, b));
    ASSERT_EQ(b.pixels.size(), size_t(b.width) * b.height * 4);
    EXPECT_EQ(b.paddingLeft + b.paddingRight + b.paddingTop + b.paddingBottom, 0);
    int maxAlpha = 0;
    for (size_t i = 0; i < b.pixels.size(); i += 4) {
        const uint8_t* p = &b.pixels[i];
        ASSERT_LE(p[0], p[3]);
        ASSERT_LE(p[1], p[3]);
        maxAlpha = std::max(maxAlpha, int(p[3]));
        if (p[3] > 100) {
            EXPECT_NEAR(p[0], p[3], 2); // red carries the full premultiplied weight
        }
    }
    EXPECT_NEAR(maxAlpha, 128, 2);
    Ink ink = inkOf(b, 10);
    ASSERT_FALSE(ink.empty());
    // Tight here means that ink begins within the first four columns and reaches the last four.
    EXPECT_LE(ink.left, 3);
    EXPECT_GE(ink.right, b.width - 4);
}

// Placement of one short word in a fixed 200 x 100 area, per alignment pair.
struct AlignCase {
    TextHAlignment h;
    TextVAlignment v;
    int column; // 0 left, 1 centre, 2 right third of the area
    int row;    // 0 top, 1 middle, 2 bottom third
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PutsTheInkInItsThirdOfTheArea) {
    const AlignCase& c = GetParam();
    TextStyle s = style();
    s.width = 200;
    s.height = 100;
    s.hAlign = c.h;
    s.vAlign = c.v;
    TextBitmap b;
    ASSERT_TRUE(TextRenderer::render("Ag", s, b));
    ASSERT_EQ(b.width, 200);
    ASSERT_EQ(b.height, 100);
    Ink ink = inkOf(b);
    ASSERT_FALSE(ink.empty());
    int cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
    // Integer division turns the centre into a third of the area. Across 200 pixels, 66 gives 198
    // / 200 = 0, 67 gives 201 / 200 = 1 and 134 gives 402 / 200 = 2.
    EXPECT_EQ(cx * 3 / 200, c.column);
    EXPECT_EQ(cy * 3 / 100, c.row);
}

INSTANTIATE_TEST_SUITE_P(Text, Alignment,
                         ::testing::Values(AlignCase{TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0},
                                           AlignCase{TextHAlignment::CENTER, TextVAlignment::CENTER, 1, 1},
                                           AlignCase{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 2, 2},
                                           AlignCase{TextHAlignment::RIGHT, TextVAlignment::TOP, 2, 0}));

TEST(TextRenderer, FixedWidthBreaksAndHeightFits) {
    TextStyle s = style();
    s.width = 120;
    TextBitmap b;
    ASSERT_TRUE(TextRenderer::render("one two three four five", s, b));
    EXPECT_EQ(b.width, 120);
    EXPECT_GT(b.lineCount, 2u);
    TextBitmap single;
    ASSERT_TRUE(TextRenderer::render("one", s, single));
    // Lines stack with no extra space between, above or below them, so the height is an exact
    // multiple of a single line's.
    EXPECT_EQ(b.height, single.height * int(b.lineCount));
}

TEST(TextRenderer, NegativeHeightAsksForDynamicWidth) {
    const std::string longText = "a sentence far too long for the limit";
    struct Case { float height, scale; size_t lines; bool dots; };
    // -1 and -2 times the content scale factor: cut with dots, or wrap.
    for (Case c : {Case{-1, 1, 1, true}, Case{-2, 1, 0, false}, Case{-2, 2, 1, true}, Case{-4, 2, 0, false}}) {
        TextStyle s = style();
        // The height has to be read together with the scale: -2 wraps at scale 1 but cuts to one
        // line at scale 2, where wrapping takes -4.
        s.setDimensions(150, c.height, c.scale);
        TextBitmap b;
        ASSERT_TRUE(TextRenderer::render(longText, s, b));
        // The 150 is an upper limit here, unlike the fixed width of 120 above, which the bitmap
        // takes in full.
        EXPECT_LE(b.width, 150);
        if (c.dots) {
            EXPECT_EQ(b.lineCount, 1u) << c.height << " at " << c.scale;
        } else {
            EXPECT_GT(b.lineCount, 1u) << c.height << " at " << c.scale;
        }
        // A short text keeps its own width.
        TextBitmap shortText;
        ASSERT_TRUE(TextRenderer::render("ab", s, shortText));
        EXPECT_LT(shortText.width, 40);
    }
}

TEST(TextRenderer, StrokeAndShadowPadTheAreaOnTheirSides) {
    TextStyle s = style();
    TextBitmap plain;
    ASSERT_TRUE(TextRenderer::render("Hi", s, plain));
    s.stroke = true;
    s.strokeSize = 4;
    s.strokeColor = Color4F(0, 0, 1, 1);
    s.shadow = true;
    s.shadowOffset = Point(6, -3); // right and down
    s.shadowBlur = 0;
    TextBitmap b;
    ASSERT_TRUE(TextRenderer::render("Hi", s, b));
    // The area is the text's own box and leaves the padding out, so the stroke and the shadow do
    // not change it.
    EXPECT_EQ(b.area.width, plain.area.width);
    // The stroke of 4 pads each side by 3. The shadow adds its offset on the sides it falls
    // towards, 6 right and 3 down, so the width grows by 3 + 3 + 6 = 12.
    EXPECT_EQ(b.paddingLeft, 3);
    EXPECT_EQ(b.paddingRight, 3 + 6);
    EXPECT_EQ(b.paddingTop, 3);
    EXPECT_EQ(b.paddingBottom, 3 + 3);
    EXPECT_EQ(b.width, int(plain.area.width) + 12);
    // The shadow reaches further right than the stroke: the last inked column is black.
    Ink ink = inkOf(b);
    // Take the most opaque pixel of that column. Premultiplied channels are low in any faint
    // pixel, so only a strong one can tell the black shadow from the blue stroke.
    const uint8_t* p = nullptr;
    for (int y = 0; y < b.height; ++y) {
        const uint8_t* q = &b.pixels[(size_t(y) * b.width + ink.right) * 4];
        if (!p || q[3] > p[3]) p = q;
    }
    EXPECT_GT(p[3], 64);
    EXPECT_LT(p[0], 40);
    EXPECT_LT(p[2], 40);
}

TEST(TextRenderer, MissingFontFallsBackWithALogLine) {
    FontCache::getInstance()->purge(); // each name is logged once per resolution
    for (const char* name : {"fonts/no-such-font.ttf", "No Such Family 123"}) {
        LogCapture logs;
        TextStyle s = style();
        s.fontName = name;
        TextBitmap b;
        // A missing font is not a failure: the text is still drawn, in another face. One name
        // looks like a file and the other like a family, so both kinds of lookup are covered.
        EXPECT_TRUE(TextRenderer::render("Hello", s, b)) << name;
        EXPECT_FALSE(inkOf(b).empty()) << name;
        EXPECT_TRUE(logs.contains(std::string("font \"") + name + "\" not found")) << name;
    }
}

TEST(TextRenderer, RefusesWhatItCannotDraw) {
    // The logged field separates mistakes worth a message from requests that simply have nothing
    // to draw: size zero and empty text are refused silently.
    struct Case { const char* why; TextStyle s; const char* text; bool logged; };
    TextStyle huge = style(5000);
    TextStyle zero = style(0);
    TextStyle wide = style();
    wide.width = 100000;
    TextStyle nan = style();
    // Every ordered comparison with NaN is false, so a check of the form "size > limit" would not
    // stop it.
    nan.strokeSize = std::numeric_limits<float>::quiet_NaN();
    TextStyle empty = style();
    for (const Case& c : {Case{"font size", huge, "x", true}, Case{"size zero", zero, "x", false},
                          Case{"area", wide, "x", true}, Case{"not a number", nan, "x", true},
                          Case{"empty text", empty, "", false}}) {
        LogCapture logs;
        TextBitmap b;
        EXPECT_FALSE(TextRenderer::render(c.text, c.s, b)) << c.why;
        EXPECT_TRUE(b.pixels.empty()) << c.why;
        EXPECT_EQ(!logs.lines.empty(), c.logged) << c.why;
    }
}

TEST(TextRenderer, FontFilesAreFoundThroughTheSearchPaths) {
    FontCache* cache = FontCache::getInstance();
    FontFace* family = cache->faceForName("DejaVu Sans");
    ASSERT_NE(family, nullptr);
    const std::string path = family->path();
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);
    const std::string file = path.substr(dir.size());
    // The search starts before the trailing slash of dir. For "/fonts/dejavu/DejaVuSans.ttf", dir
    // is "/fonts/dejavu/" and parent is "/fonts/".
    const std::string parent = dir.substr(0, dir.find_last_of('/', dir.size() - 2) + 1);
    const std::string relative = dir.substr(parent.size()) + file; // e.g. "dejavu/DejaVuSans.ttf"

    FileUtils* fu = FileUtils::getInstance();
    // The search paths belong to a shared object, so the old list is put back at the end. The
    // second purge then drops faces that were found through the added directories.
    const std::vector<std::string> saved = fu->getSearchPaths();
    fu->addSearchPath(dir);
    fu->addSearchPath(parent);
    cache->purge();
    LogCapture logs;
    for (const std::string& name : {file, relative}) {
        FontFace* face = cache->faceForName(name);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_EQ(face->path(), path) << name;
    }
    EXPECT_FALSE(logs.contains("not found"));
    fu->setSearchPaths(saved);
    cache->purge();
}
