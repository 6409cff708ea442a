/*
 * Turns a rich text into an image by way of the shared CLBitmapDC. It starts the Java rendering,
 * copies the reported links and padding, takes the pixels over, restores their byte order and
 * loads them as raw data. False means that the text was null, the call failed, no pixels came or
 * the raw data was refused.
 */
#include "Extends/node/text/basic/rich/Image_richlabel.h"
#include "Extends/node/text/basic/rich/CLBitmapDC.h"
#include <cstring>

namespace elf {

bool Image_richlabel::initWithRichStringShadowStroke(const char* text, int width, int height, int align,
                                                     const char* fontName, int fontSize, float r, float g, float b,
                                                     float a, bool shadow, float shadowX, float shadowY, float,
                                                     float, float, float, float shadowBlur, bool stroke,
                                                     float strokeR, float strokeG, float strokeB, float strokeA,
                                                     float strokeSize) {
    if (!text) return false;
    CLBitmapDC* dc = CLBitmapDC::sharedCLBitmapDC();
    // The shadow colour stays here: the renderer gets -1 in its place.
    if (!dc->getBitmapFromJavaShadowStroke(text, width, height, align, fontName, fontSize, r, g, b, a, shadow,
                                           shadowX, shadowY, shadowBlur, stroke, strokeR, strokeG, strokeB, strokeA,
                                           strokeSize))
        return false;
    // Copied because the context is shared and the next rendering replaces its contents.
    _links = dc->getLinks();
    _padding = dc->getPadding();
    // The size must be read before takeData, which resets it to 0.
    const int w = dc->getWidth(), h = dc->getHeight();
    std::vector<uint8_t> data = dc->takeData();
    if (w <= 0 || h <= 0 || data.empty()) return false;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint32_t word;
        std::memcpy(&word, &data[i], 4);
        // Rotates right by 8 bits, so 0xBBCCDDAA from the context becomes 0xAABBCCDD again.
        word = (word >> 8) | (word << 24);
        std::memcpy(&data[i], &word, 4);
    }
    return initWithRawData(data.data(), w, h, true);
}

} // namespace elf
