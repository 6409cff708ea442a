/*
 * Serves the plain text drawing call on desktop by unpacking its positional arguments into a
 * TextStyle, rendering the string and passing the pixels to nativeInitBitmapDC0. The result
 * travels only through that callback, which runs before the method returns; the returned value is
 * empty.
 */
#include "engine/java/TextBitmapDrawer.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/NativeCallbacks.h"
#include "engine/scene/Director.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace java {

void TextBitmapDrawer::registerMethods() {
    JniHelper::registerStaticMethod(kTextBitmapClass, kCreateTextBitmapMethod, kCreateTextBitmapSignature,
                                    &TextBitmapDrawer::createTextBitmapShadowStroke0);
}

void TextBitmapDrawer::applyAlignmentCode(int code, TextStyle& style) {
    // Code 0x32 has 3 in the high nibble and 2 in the low one, giving vertical centre and right.
    switch ((code >> 4) & 0xF) {
    case 3: style.vAlign = TextVAlignment::CENTER; break;
    case 2: style.vAlign = TextVAlignment::BOTTOM; break;
    default: style.vAlign = TextVAlignment::TOP; break;
    }
    switch (code & 0xF) {
    case 3: style.hAlign = TextHAlignment::CENTER; break;
    case 2: style.hAlign = TextHAlignment::RIGHT; break;
    default: style.hAlign = TextHAlignment::LEFT; break;
    }
}

JniValue TextBitmapDrawer::createTextBitmapShadowStroke0(const JniArgs& a) {
    // These throw on a type mismatch, so each index must agree with kCreateTextBitmapSignature.
    auto f = [&](size_t i) { return std::get<float>(a[i]); };
    auto n = [&](size_t i) { return std::get<int32_t>(a[i]); };
    auto b = [&](size_t i) { return std::get<bool>(a[i]); };
    auto s = [&](size_t i) {
        auto* p = std::get_if<std::string>(&a[i]);
        return p ? *p : std::string();
    };

    TextStyle style;
    style.fontName = s(1);
    style.fontSize = float(n(2));
    style.fill = Color4F(f(3), f(4), f(5), f(6));
    applyAlignmentCode(n(7), style);
    // None of the arguments read here is a scale, so the Director's factor is used; the rich-label
    // drawer gets its scale as an argument.
    style.setDimensions(float(n(8)), float(n(9)), Director::getInstance()->getContentScaleFactor());
    style.shadow = b(10);
    style.shadowOffset = Point(f(11), -f(12)); // the caller's y points down
    style.shadowBlur = f(13);
    // A stroke of zero or negative size counts as none even when the flag is set.
    style.stroke = b(14) && f(19) > 0;
    style.strokeColor = Color4F(f(15), f(16), f(17), f(18));
    style.strokeSize = f(19);
    style.shadowColor = Color4F(f(20), f(21), f(22), f(23));

    TextBitmap bitmap;
    if (TextRenderer::render(s(0), style, bitmap))
        nativeInitBitmapDC0(bitmap.width, bitmap.height, bitmap.pixels.data(), bitmap.pixels.size());
    else
        nativeInitBitmapDC0(0, 0, nullptr, 0);
    return JniValue();
}

} // namespace java
} // namespace engine
