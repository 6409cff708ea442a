/*
 * Passes a rich text to the Java renderer and collects what it sends back. The shared context
 * registers itself as receiver for the length of one call, and the native callbacks fill its
 * links, padding and pixels meanwhile. The caller reads those afterwards and fetches the pixels
 * with takeData. Since one instance serves all renderings, results must be read before the next
 * one starts.
 */
#include "Extends/node/text/basic/rich/CLBitmapDC.h"
#include "Extends/node/text/basic/pool/_FontDefinition.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/JniHelper.h"
#include "engine/scene/Director.h"
#include <cstring>

using namespace engine;

namespace elf {

CLBitmapDC* CLBitmapDC::sharedCLBitmapDC() {
    static CLBitmapDC* instance = new CLBitmapDC(); // for the life of the process
    return instance;
}

// Swapping moves the buffer out without copying it. The size is zeroed too, so width and height
// have to be read before this call.
std::vector<uint8_t> CLBitmapDC::takeData() {
    std::vector<uint8_t> out;
    out.swap(_data);
    _width = _height = 0;
    return out;
}

bool CLBitmapDC::getBitmapFromJavaShadowStroke(const char* text, int width, int height, int align,
                                               const char* fontName, int fontSize, float r, float g, float b,
                                               float a, bool shadow, float shadowX, float shadowY, float shadowBlur,
                                               bool stroke, float strokeR, float strokeG, float strokeB,
                                               float strokeA, float strokeSize) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, java::kRichLabelBitmapClass, java::kCreateRichLabelBitmapMethod,
                                        java::kCreateRichLabelBitmapSignature))
        return false;
    // Nothing from an earlier rendering may pass for this one's answer.
    _width = _height = 0;
    _data.clear();
    // The order must match the Java signature. shadowY is negated on the way, so an offset of 3 is
    // sent as -3.
    JniArgs args = {
        std::string(text ? text : ""), textBitmapFontPath(fontName ? fontName : ""), int32_t(fontSize), r, g, b, a,
        int32_t(align), int32_t(width), int32_t(height), shadow, shadowX, -shadowY, int32_t(-1), shadowBlur,
        stroke, strokeR, strokeG, strokeB, strokeA, strokeSize,
        Director::getInstance()->getContentScaleFactor(),
    };
    // The receiver is set only around the call, and the previous one is put back whether or not
    // the call succeeds.
    java::RichLabelBitmapReceiver* previous = java::setRichLabelBitmapReceiver(this);
    const bool called = JniHelper::call(info, args);
    java::setRichLabelBitmapReceiver(previous);
    return called;
}

// Empties links and padding as well as the pixels; nativeSaveLinkMeta only appends, so fragments
// gather until this runs.
void CLBitmapDC::nativeResetBitmapDC() {
    _links.clear();
    _padding = Point();
    _width = _height = 0;
    _data.clear();
}

void CLBitmapDC::nativeSaveLinkMeta(int normalColor, int selectedColor, int tag, float x, float y, float width,
                                    float height) {
    _links.push_back(LinkMeta{normalColor, selectedColor, tag, x, y, width, height});
}

void CLBitmapDC::nativeSaveShadowStrokePadding(float x, float y) { _padding = Point(x, y); }

void CLBitmapDC::nativeInitBitmapDC(int width, int height, const uint8_t* pixels, size_t length) {
    _width = _height = 0;
    _data.clear();
    // Four bytes per pixel are required: 2 by 3 pixels need exactly 24. Anything else leaves the
    // size 0 and the buffer empty, which the reader takes as no picture.
    if (width <= 0 || height <= 0 || !pixels || length != size_t(width) * size_t(height) * 4) return;
    _width = width;
    _height = height;
    _data.resize(length);
    // Each word arrives rotated left by 8 bits; the image turns it back.
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word;
        std::memcpy(&word, pixels + i, 4);
        // 0xAABBCCDD becomes 0xBBCCDDAA; Image_richlabel rotates right by 8 bits to undo this, so
        // the two loops must change together.
        word = (word << 8) | (word >> 24);
        std::memcpy(&_data[i], &word, 4);
    }
}

} // namespace elf
