#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Compares RGBA pixels (rows top to bottom) with tests/golden/<name>.png.
// A channel may differ by `tolerance`; up to `maxBadFraction` of the pixels may
// differ by more. On failure the actual image and a diff image are written to
// the build tree's tests/output/ and the message names them. With
// ELF_UPDATE_GOLDEN=1 in the environment the golden file is (re)written instead.
::testing::AssertionResult matchesGolden(const std::string& name, const std::vector<uint8_t>& rgba, int width,
                                         int height, int tolerance = 8, double maxBadFraction = 0.002);

bool writePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

} // namespace testing_support
