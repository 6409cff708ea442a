// Rich-label markup from untrusted bytes. The first byte picks the point scale.
// A successful parse must give runs whose links all exist, and sizes within
// what the markup allows.
//
//   fuzz_richmarkup -dict=fuzz/richmarkup/richmarkup.dict NEW_CORPUS fuzz/richmarkup/corpus
#include "engine/text/RichMarkup.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const float scales[] = {1.0f, 2.0f, 0.5f, 0.0f, -1.0f, 3.0f};
    const float scale = scales[data[0] % (sizeof scales / sizeof scales[0])];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::TextRunStyle base;
    base.fontName = "fuzz";
    std::vector<engine::TextRun> runs;
    std::vector<engine::RichLink> links;
    std::string error;
    if (!engine::RichMarkup::parse(text, base, scale, runs, links, error)) {
        if (!runs.empty() || !links.empty() || error.empty()) {
            std::fprintf(stderr, "fuzz_richmarkup: a failed parse left output or no reason\n");
            std::abort();
        }
        return 0;
    }
    size_t chars = 0;
    for (const engine::TextRun& run : runs) {
        chars += run.text.size();
        if (run.text.empty() || run.style.link < -1 || run.style.link >= int(links.size()) ||
            !std::isfinite(run.style.fontSize) || run.style.fontSize <= 0) {
            std::fprintf(stderr, "fuzz_richmarkup: bad run (link %d of %zu, size %g)\n", run.style.link,
                         links.size(), double(run.style.fontSize));
            std::abort();
        }
    }
    // Markup only removes bytes; "[br]" turns four into one.
    if (chars > text.size()) {
        std::fprintf(stderr, "fuzz_richmarkup: %zu characters out of %zu bytes\n", chars, text.size());
        std::abort();
    }
    return 0;
}
