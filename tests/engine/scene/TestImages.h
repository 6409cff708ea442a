#pragma once
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include <cstdint>
#include <vector>

namespace testing_support {

// A texture of solid quadrants (top-left, top-right, bottom-left, bottom-right
// in image terms), so orientation mistakes show in read-back pixels.
inline engine::Texture2D* quadrantTexture(int w, int h, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(c >> 24); p[1] = uint8_t(c >> 16); p[2] = uint8_t(c >> 8); p[3] = uint8_t(c);
        }
    engine::RefPtr<engine::Image> img(engine::autoreleased(new engine::Image()));
    img->initWithRawData(px.data(), w, h, true);
    return engine::Texture2D::createWithImage(img);
}

inline engine::Texture2D* solidTexture(int w, int h, uint32_t c) { return quadrantTexture(w, h, c, c, c, c); }

} // namespace testing_support
