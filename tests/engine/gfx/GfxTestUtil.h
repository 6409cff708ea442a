#pragma once
#include "GLFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace gfx_test {

// A texture painted by a function of (x, y), y counted from the image's top.
inline engine::Texture2D* makeTexture(int w, int h, const std::function<engine::Color4B(int, int)>& paint) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = paint(x, y);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    engine::RefPtr<engine::Image> img(engine::autoreleased(new engine::Image()));
    img->initWithRawData(px.data(), w, h, true);
    return engine::Texture2D::createWithImage(img);
}

// Pixel of an RGBA buffer with rows top to bottom, as 0xRRGGBBAA.
inline uint32_t pixelOf(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return testing_support::rgba(p[0], p[1], p[2], p[3]);
}

// A rectangle of a frame read back with readFrame(), rows top to bottom.
inline std::vector<uint8_t> crop(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int w, int h) {
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) out[(size_t(y) * w) * 4 + x] = rgba[(size_t(y + y0) * width + x0) * 4 + x];
    return out;
}

inline int maxChannelDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

} // namespace gfx_test
