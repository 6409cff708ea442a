#pragma once
#include "engine/base/Geometry.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class HeadlessGLView;
}

namespace testing_support {

// One headless GL view for the whole test binary; each test gets a clean
// director (no scenes, 2D projection, fixed 1/60 s steps) on a frame of the
// size it asks for.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frame size in pixels; the design resolution equals it unless set.
    void useFrame(int width, int height);
    // Runs n main-loop steps (scheduler, actions, draw, autorelease drain).
    void step(int frames = 1);
    // Reads the whole frame back, rows top to bottom.
    std::vector<uint8_t> readFrame(int* width = nullptr, int* height = nullptr);
    // RGBA at (x, y) with y counted from the top of the frame.
    uint32_t pixelAt(int x, int y);

    static engine::HeadlessGLView* view();
};

// RGBA as 0xRRGGBBAA.
inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | a;
}

} // namespace testing_support
