/*
 * Draws marked-up text with the engine's renderer and reports the result through the native
 * callbacks. Positional arguments are unpacked into a TextStyle, the markup is parsed into runs
 * and links, and the renderer turns the runs into pixels and link boxes. Both failure paths still
 * deliver a 0 x 0 bitmap, so a waiting receiver is answered.
 */
#include "engine/java/RichLabelBitmapDrawer.h"
#include "engine/base/Log.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/NativeCallbacks.h"
#include "engine/java/TextBitmapDrawer.h"
#include "engine/text/RichMarkup.h"
#include "engine/text/TextRenderer.h"

namespace engine {
namespace java {

void RichLabelBitmapDrawer::registerMethods() {
    JniHelper::registerStaticMethod(kRichLabelBitmapClass, kCreateRichLabelBitmapMethod,
                                    kCreateRichLabelBitmapSignature, &RichLabelBitmapDrawer::createRichLabelBitmap);
}

JniValue RichLabelBitmapDrawer::createRichLabelBitmap(const JniArgs& a) {
    // std::get throws on a wrong type, so indexes and types here must follow
    // kCreateRichLabelBitmapSignature; strings use get_if because a null one arrives as
    // std::monostate.
    auto f = [&](size_t i) { return std::get<float>(a[i]); };
    auto n = [&](size_t i) { return std::get<int32_t>(a[i]); };
    auto b = [&](size_t i) { return std::get<bool>(a[i]); };
    auto s = [&](size_t i) {
        auto* p = std::get_if<std::string>(&a[i]);
        return p ? *p : std::string();
    };

    nativeResetBitmapDC();
    // Also a divisor below, so zero or less falls back to 1.
    const float scale = f(21) > 0 ? f(21) : 1.0f;

    TextStyle style;
    style.fontName = s(1);
    style.fontSize = float(n(2));
    style.fill = Color4F(f(3), f(4), f(5), f(6));
    TextBitmapDrawer::applyAlignmentCode(n(7), style);
    style.setDimensions(float(n(8)), float(n(9)), scale);
    style.shadow = b(10);
    style.shadowOffset = Point(f(11), -f(12));
    const int32_t shadowColor = n(13);
    // Read as alpha, red, green, blue from the top byte: 0x80FF0000 gives red 1 and alpha 128/255,
    // about 0.5. Since -1 is also 0xFFFFFFFF, opaque white cannot be asked for.
    style.shadowColor = shadowColor == -1 ? Color4F(0, 0, 0, 0.3f)
                                          : Color4F(float((shadowColor >> 16) & 0xFF) / 255.0f,
                                                    float((shadowColor >> 8) & 0xFF) / 255.0f,
                                                    float(shadowColor & 0xFF) / 255.0f,
                                                    float((uint32_t(shadowColor) >> 24) & 0xFF) / 255.0f);
    style.shadowBlur = f(14);
    style.stroke = b(15) && f(20) > 0;
    style.strokeColor = Color4F(f(16), f(17), f(18), f(19));
    style.strokeSize = f(20);

    TextRunStyle base;
    base.fontName = style.fontName;
    base.fontSize = style.fontSize;
    base.color = style.fill;
    std::vector<TextRun> runs;
    std::vector<RichLink> links;
    std::string error;
    TextBitmap bitmap;
    if (!RichMarkup::parse(s(0), base, scale, runs, links, error)) {
        log("RichLabelBitmap: refusing markup %s", error.c_str());
        nativeInitBitmapDC(0, 0, nullptr, 0);
        return JniValue();
    }
    if (!TextRenderer::render(runs, style, bitmap)) {
        nativeInitBitmapDC(0, 0, nullptr, 0);
        return JniValue();
    }
    for (const LinkBox& box : bitmap.links) {
        // box.link is an index into the links the parser filled. Boxes are in pixels, so at scale
        // 2 an x of 30 is reported as 15.
        const RichLink& link = links[size_t(box.link)];
        nativeSaveLinkMeta(int(link.normalColor), int(link.selectedColor), link.tag, box.rect.origin.x / scale,
                           box.rect.origin.y / scale, box.rect.size.width / scale, box.rect.size.height / scale);
    }
    nativeSaveShadowStrokePadding(float(bitmap.paddingLeft), float(bitmap.paddingBottom));
    nativeInitBitmapDC(bitmap.width, bitmap.height, bitmap.pixels.data(), bitmap.pixels.size());
    return JniValue();
}

} // namespace java
} // namespace engine
