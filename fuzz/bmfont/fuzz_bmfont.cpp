// Bitmap-font (.fnt text) files from untrusted bytes, parsed without loading
// page textures. A parsed font is then looked up the way a label lays it out.
//
//   fuzz_bmfont -dict=fuzz/bmfont/bmfont.dict NEW_CORPUS fuzz/bmfont/corpus
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h" // the configuration holds its page textures
#include "engine/scene/BMFontConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::RefPtr<engine::BMFontConfiguration> config(new engine::BMFontConfiguration());
    config->release(); // the RefPtr holds the only reference
    std::string error;
    if (!config->parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) {
            std::fprintf(stderr, "fuzz_bmfont: a refused font gave no reason\n");
            std::abort();
        }
        return 0;
    }
    if (config->getLineHeight() <= 0) {
        std::fprintf(stderr, "fuzz_bmfont: accepted a font with line height %d\n", config->getLineHeight());
        std::abort();
    }
    for (size_t p = 0; p < config->getPageCount(); ++p) (void)config->getPageFile(p).size();
    char32_t previous = 0;
    for (size_t i = 0; i < size; ++i) {
        const char32_t c = data[i];
        if (const engine::BMFontConfiguration::Glyph* g = config->glyph(c)) {
            if (g->page < 0 || size_t(g->page) >= config->getPageCount()) {
                std::fprintf(stderr, "fuzz_bmfont: glyph %u on page %d of %zu\n", unsigned(c), g->page,
                             config->getPageCount());
                std::abort();
            }
        }
        (void)config->kerning(previous, c);
        previous = c;
    }
    return 0;
}
