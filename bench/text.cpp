// Re-rendering a label's text: a 300-character paragraph of Latin and CJK with
// a stroke, wrapped at 480 pixels (layout, rasterisation, compositing).
// Figure: the glyph cache on, so only the first rendering rasterises glyphs.
// Anchor: the same rendering with the cache's budget at 0 bytes, so every
// rendering loads, strokes and rasterises every glyph again (as before the cache).
#include "engine/text/GlyphCache.h"
#include "engine/text/TextRenderer.h"
#include <benchmark/benchmark.h>
#include <string>

using namespace engine;

namespace {

std::string paragraph() {
    const std::string latin = "The quick brown fox jumps over the lazy dog, again and again. ";
    const std::string cjk = "敏捷的棕色狐狸跳过了那只懒狗，一次又一次。";
    std::string text;
    size_t count = 0;
    while (count < 300) {
        for (const std::string* part : {&latin, &cjk}) {
            text += *part;
            for (unsigned char c : *part) count += (c & 0xC0) != 0x80; // characters, not bytes
        }
    }
    return text;
}

TextStyle paragraphStyle() {
    TextStyle s;
    s.fontName = "DejaVu Sans";
    s.fontSize = 24;
    s.width = 480;
    s.stroke = true;
    s.strokeSize = 2;
    return s;
}

void renderLoop(benchmark::State& state, size_t capacity) {
    GlyphCache* cache = GlyphCache::getInstance();
    cache->clear();
    cache->setCapacity(capacity);
    const std::string text = paragraph();
    const TextStyle style = paragraphStyle();
    TextBitmap bitmap;
    TextRenderer::render(text, style, bitmap); // fonts found and loaded before timing
    const uint64_t before = cache->rasterizations();
    for (auto _ : state) {
        TextRenderer::render(text, style, bitmap);
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    state.counters["glyphs_rasterised_per_render"] =
        double(cache->rasterizations() - before) / double(state.iterations());
    state.counters["cache_kib"] = double(cache->bytes()) / 1024.0;
    cache->setCapacity(GlyphCache::kDefaultCapacity);
}

void BM_ParagraphCached(benchmark::State& state) { renderLoop(state, GlyphCache::kDefaultCapacity); }
BENCHMARK(BM_ParagraphCached)->Unit(benchmark::kMillisecond);

void BM_AnchorParagraphUncached(benchmark::State& state) { renderLoop(state, 0); }
BENCHMARK(BM_AnchorParagraphUncached)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
