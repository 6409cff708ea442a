/*
 * Checks rendered pixels against a stored PNG. matchesGolden first asks the environment whether to
 * rewrite the golden, then loads it, compares sizes, and last counts the pixels that differ too
 * much. Each kind of mismatch saves the actual image through writePNG, and a pixel mismatch saves
 * a diff image as well.
 */
#include "Golden.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include <cstdlib>

using namespace engine;

namespace testing_support {

bool writePNG(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    size_t slash = path.find_last_of('/');
    // Only the part before the last slash is created: "out/a/b.png" asks for "out/a", and a bare
    // file name skips the step.
    if (slash != std::string::npos) FileUtils::createDirectory(path.substr(0, slash));
    RefPtr<Image> img(autoreleased(new Image()));
    if (!img->initWithRawData(rgba.data(), width, height, false)) return false;
    return img->saveToFile(path, false);
}

::testing::AssertionResult matchesGolden(const std::string& name, const std::vector<uint8_t>& rgba, int width,
                                         int height, int tolerance, double maxBadFraction) {
    std::string golden = std::string(ELF_GOLDEN_DIR) + "/" + name + ".png";
    std::string outDir = std::string(ELF_TEST_OUTPUT_DIR);
    const char* update = std::getenv("ELF_UPDATE_GOLDEN");
    // Only the first character counts, so "1" and "10" both update, while "0" or an unset variable
    // goes on to compare.
    if (update && *update == '1') {
        if (!writePNG(golden, rgba, width, height)) return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess() << "golden updated: " << golden;
    }
    RefPtr<Image> expected(autoreleased(new Image()));
    std::string actualPath = outDir + "/" + name + ".actual.png";
    if (!expected->initWithImageFile(golden)) {
        writePNG(actualPath, rgba, width, height);
        return ::testing::AssertionFailure() << "missing golden " << golden << "; actual written to " << actualPath
                                             << " (run with ELF_UPDATE_GOLDEN=1 to accept it)";
    }
    // Sizes must agree before the pixel loop, because it indexes both images with the same
    // offsets.
    if (expected->getWidth() != width || expected->getHeight() != height) {
        writePNG(actualPath, rgba, width, height);
        return ::testing::AssertionFailure() << "size " << width << "x" << height << " differs from golden "
                                             << expected->getWidth() << "x" << expected->getHeight()
                                             << "; actual: " << actualPath;
    }
    // Goldens are stored straight (not premultiplied); compare against the decoded
    // file's bytes, which the decoder premultiplied, by premultiplying ours the same way.
    const uint8_t* e = expected->getData();
    // The loop expects rgba to hold width * height * 4 bytes; diff takes its size from it.
    std::vector<uint8_t> diff(rgba.size(), 0);
    size_t bad = 0, total = size_t(width) * height;
    int worst = 0;
    for (size_t i = 0; i < total; ++i) {
        int a = rgba[i * 4 + 3];
        int d = 0;
        for (int c = 0; c < 4; ++c) {
            int actual = rgba[i * 4 + c];
            // Adding 127 rounds the division to nearest: colour 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100. Alpha itself is compared unscaled.
            if (c < 3 && expected->hasPremultipliedAlpha()) actual = (actual * a + 127) / 255;
            // Keeps the largest channel difference, so a pixel counts as bad once however many
            // channels are off.
            d = std::max(d, std::abs(actual - int(e[i * 4 + c])));
        }
        worst = std::max(worst, d);
        if (d > tolerance) {
            ++bad;
            diff[i * 4 + 0] = 255;
            diff[i * 4 + 3] = 255;
        } else {
            // Pixels within tolerance become a dark grey from their green channel, 200 giving 50,
            // so the red ones stand out.
            diff[i * 4 + 0] = diff[i * 4 + 1] = diff[i * 4 + 2] = uint8_t(rgba[i * 4 + 1] / 4);
            diff[i * 4 + 3] = 255;
        }
    }
    // At 480x320 and a fraction of 0.002 the limit is 307.2, so 307 bad pixels pass and 308 fail.
    if (double(bad) > maxBadFraction * double(total)) {
        std::string diffPath = outDir + "/" + name + ".diff.png";
        writePNG(actualPath, rgba, width, height);
        writePNG(diffPath, diff, width, height);
        return ::testing::AssertionFailure() << bad << " of " << total << " pixels differ from " << golden
                                             << " (worst channel difference " << worst << "); actual: " << actualPath
                                             << ", diff: " << diffPath;
    }
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
