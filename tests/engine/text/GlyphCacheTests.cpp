/*
 * Checks that caching glyphs saves work without changing a pixel. The same styled sample is
 * rendered with the cache cold, warm, too small, switched off by a zero capacity and emptied by a
 * font purge, and the bitmaps are compared. The cache is a singleton shared by the tests, so each
 * one starts with a CacheReset.
 */
#include "engine/text/FontCache.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextRenderer.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Latin and CJK, fill, stroke, shadow, bold and italic runs: every kind of cached coverage.
bool renderSample(TextBitmap& out) {
    TextStyle s;
    s.fontName = "DejaVu Sans";
    s.fontSize = 22;
    s.width = 300;
    s.stroke = true;
    s.strokeSize = 2;
    s.shadow = true;
    s.shadowOffset = Point(2, -2);
    s.shadowBlur = 1;
    std::vector<TextRun> runs(3);
    runs[0].text = "Glyphs, cached: ";
    runs[1].text = "粗体与斜体，";
    runs[1].style.bold = true;
    runs[2].text = "italic words wrap.";
    runs[2].style.italic = true;
    // Each run has its own style, so font and size are copied into it; the bold and italic flags
    // set above stay.
    for (auto& r : runs) {
        r.style.fontName = s.fontName;
        r.style.fontSize = s.fontSize;
    }
    return TextRenderer::render(runs, s, out);
}

// Starts a test with an empty cache of default capacity. The destructor restores the capacity even
// when an ASSERT leaves the test early, since a test may have lowered it to zero.
struct CacheReset {
    CacheReset() {
        GlyphCache::getInstance()->clear();
        GlyphCache::getInstance()->setCapacity(GlyphCache::kDefaultCapacity);
    }
    ~CacheReset() { GlyphCache::getInstance()->setCapacity(GlyphCache::kDefaultCapacity); }
};

} // namespace

TEST(GlyphCache, ASecondRenderingRasterisesNothingAndDrawsTheSamePixels) {
    CacheReset reset;
    GlyphCache* cache = GlyphCache::getInstance();
    TextBitmap first, second;
    // Counted as a difference, so rasterisations made by earlier tests do not matter.
    const uint64_t before = cache->rasterizations();
    ASSERT_TRUE(renderSample(first));
    const uint64_t made = cache->rasterizations() - before;
    EXPECT_GT(made, 20u);
    EXPECT_GT(cache->size(), 0u);

    ASSERT_TRUE(renderSample(second));
    EXPECT_EQ(cache->rasterizations() - before, made) << "the second rendering rasterised glyphs again";
    EXPECT_EQ(first.pixels, second.pixels);
}

TEST(GlyphCache, StaysWithinItsBudgetAndEvictionChangesNoPixel) {
    CacheReset reset;
    GlyphCache* cache = GlyphCache::getInstance();
    TextBitmap unbounded, tiny, none;
    ASSERT_TRUE(renderSample(unbounded));
    // What one rendering leaves in the cache. A quarter of it cannot hold the whole sample, which
    // forces evictions.
    const size_t full = cache->bytes();

    // Entries fall out while the same text is still being drawn.
    cache->clear();
    cache->setCapacity(full / 4);
    ASSERT_TRUE(renderSample(tiny));
    EXPECT_LE(cache->bytes(), full / 4);
    EXPECT_EQ(tiny.pixels, unbounded.pixels);

    // Lowering the capacity evicts at once, without waiting for the next insertion. Rendering must
    // then work with glyphs that are never kept.
    cache->setCapacity(0);
    EXPECT_EQ(cache->size(), 0u);
    ASSERT_TRUE(renderSample(none));
    EXPECT_EQ(cache->bytes(), 0u);
    EXPECT_EQ(none.pixels, unbounded.pixels);
}

TEST(GlyphCache, PurgingTheFontsEmptiesIt) {
    CacheReset reset;
    TextBitmap b;
    ASSERT_TRUE(renderSample(b));
    ASSERT_GT(GlyphCache::getInstance()->size(), 0u);
    // Faces are freed by the purge and a new face may reuse an address.
    FontCache::getInstance()->purge();
    EXPECT_EQ(GlyphCache::getInstance()->size(), 0u);
    EXPECT_EQ(GlyphCache::getInstance()->bytes(), 0u);
    TextBitmap again;
    ASSERT_TRUE(renderSample(again));
    EXPECT_EQ(again.pixels, b.pixels);
}
