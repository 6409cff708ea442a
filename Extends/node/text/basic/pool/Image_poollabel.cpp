/*
 * Makes an image from a text and its style by letting the shared BitmapHelper draw it and then
 * loading the raw pixels.
 */
#include "Extends/node/text/basic/pool/Image_poollabel.h"
#include "Extends/node/text/basic/pool/BitmapHelper.h"

namespace elf {

bool Image_poollabel::initWithPoolStringShadowStroke(const char* text, const _FontDefinition& definition) {
    BitmapHelper* helper = BitmapHelper::getInstance();
    if (!helper->getBitmapFromJavaShadowStroke(text, definition)) return false;
    // The size is read first, because takePixels() resets it to zero.
    const int w = helper->getWidth(), h = helper->getHeight();
    std::vector<uint8_t> pixels = helper->takePixels();
    return initWithRawData(pixels.data(), w, h, true);
}

} // namespace elf
