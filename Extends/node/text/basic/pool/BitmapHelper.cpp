/*
 * Has Java draw a text and collects the pixels in one shared object.
 * getBitmapFromJavaShadowStroke() empties the helper, makes it the receiver and calls Java, which
 * answers through nativeInitBitmapDC0() during that call. Only one result is held at a time, so
 * the caller must take it before the next text is drawn.
 */
#include "Extends/node/text/basic/pool/BitmapHelper.h"
#include "Extends/node/text/basic/pool/_FontDefinition.h"
#include "engine/base/Assert.h"
#include "engine/java/JniHelper.h"
#include "engine/java/JavaClasses.h"

using namespace engine;

namespace elf {

BitmapHelper* BitmapHelper::getInstance() {
    static BitmapHelper* instance = new BitmapHelper(); // for the life of the process
    return instance;
}

void BitmapHelper::reset() {
    _width = _height = 0;
    _pixels.clear();
}

std::vector<uint8_t> BitmapHelper::takePixels() {
    std::vector<uint8_t> out;
    // The swap hands the buffer over without copying it. The size is zeroed along with it, so
    // callers read the width and height first.
    out.swap(_pixels);
    _width = _height = 0;
    return out;
}

void BitmapHelper::nativeInitBitmapDC0(int width, int height, const uint8_t* pixels, size_t length) {
    reset();
    // Four bytes per pixel are required: a 10 by 5 bitmap must bring exactly 200. Otherwise the
    // helper stays empty, which the drawing method reports as false.
    if (width <= 0 || height <= 0 || !pixels || length != size_t(width) * size_t(height) * 4) return;
    _width = width;
    _height = height;
    _pixels.assign(pixels, pixels + length);
}

bool BitmapHelper::getBitmapFromJavaShadowStroke(const char* text, const _FontDefinition& d) {
    reset();
    if (!text) return false;
    const int align = textBitmapAlignmentCode(d.m_alignment, d.m_vertAlignment);
    if (align < 0) {
        ENGINE_ASSERT(false, "Not supported alignment format!");
        return false;
    }
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, java::kTextBitmapClass, java::kCreateTextBitmapMethod,
                                        java::kCreateTextBitmapSignature))
        return false;
    const bool shadow = d.m_shadowEnabled, stroke = d.m_strokeEnabled;
    // Order and types have to match the Java method's signature. A disabled effect sends 0 for its
    // offset, blur or size, and the shadow's height changes sign, so 2 goes out as -2.
    JniArgs args = {
        std::string(text), textBitmapFontPath(d.m_fontName), int32_t(d.m_fontSize),
        d.m_fontFillColor[0], d.m_fontFillColor[1], d.m_fontFillColor[2], d.m_fontFillColor[3],
        int32_t(align), int32_t(d.m_dimensions.width), int32_t(d.m_dimensions.height),
        shadow, shadow ? d.m_shadowOffset.width : 0.0f, shadow ? -d.m_shadowOffset.height : 0.0f,
        shadow ? d.m_shadowBlur : 0.0f,
        stroke, d.m_strokeColor[0], d.m_strokeColor[1], d.m_strokeColor[2], d.m_strokeColor[3],
        stroke ? d.m_strokeSize : 0.0f,
        d.m_shadowColor[0], d.m_shadowColor[1], d.m_shadowColor[2], d.m_shadowColor[3],
    };
    // Java answers through nativeInitBitmapDC0 before the call returns.
    java::TextBitmapReceiver* previous = java::setTextBitmapReceiver(this);
    const bool called = JniHelper::call(info, args);
    // The earlier receiver is put back whether or not the call succeeded.
    java::setTextBitmapReceiver(previous);
    return called && _width > 0 && _height > 0;
}

} // namespace elf
