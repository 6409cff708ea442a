// Image files from untrusted bytes through the PNG and JPEG decoders. A decoded
// image must hold exactly width * height RGBA pixels within the size limits.
//
//   fuzz_image -dict=fuzz/image/image.dict -close_fd_mask=2 NEW_CORPUS fuzz/image/corpus
#include "engine/platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithImageData(data, size)) {
        if (image.getData() || image.getWidth() || image.getHeight()) {
            std::fprintf(stderr, "fuzz_image: a refused image kept pixels\n");
            std::abort();
        }
        return 0;
    }
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0 || w > engine::Image::kMaxDimension || h > engine::Image::kMaxDimension ||
        image.getDataLen() != size_t(w) * size_t(h) * 4) {
        std::fprintf(stderr, "fuzz_image: %dx%d image with %zu bytes of pixels\n", w, h, image.getDataLen());
        std::abort();
    }
    // Touch the last pixel so a short buffer shows up under the sanitizer.
    volatile uint8_t last = image.getData()[image.getDataLen() - 1];
    (void)last;
    return 0;
}
