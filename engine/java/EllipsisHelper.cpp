/*
 * Answers the ellipsis call by measuring the text and, when it is too wide, searching by halves
 * for the longest prefix that fits together with the dots.
 */
#include "engine/java/EllipsisHelper.h"
#include "engine/java/JavaClasses.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace java {

void EllipsisHelper::registerMethods() {
    JniHelper::registerStaticMethod(kHelperClass, kGetStringWithEllipsisMethod, kGetStringWithEllipsisSignature,
                                    &EllipsisHelper::getStringWithEllipsis);
}

JniValue EllipsisHelper::getStringWithEllipsis(const JniArgs& a) {
    auto* text = std::get_if<std::string>(&a[0]);
    if (!text) return JniValue();
    return ellipsize(*text, std::get<float>(a[1]), std::get<float>(a[2]));
}

std::string EllipsisHelper::ellipsize(const std::string& text, float width, float fontSize) {
    // Written as negations so that NaN is caught too; such input comes back unshortened.
    if (text.empty() || !(width > 0) || !(fontSize > 0) || fontSize > TextRenderer::kMaxFontSize) return text;
    TextRunStyle style;
    style.fontSize = fontSize;
    if (TextLayout::measure(text, style) <= width) return text;
    static const std::string kDots = "...";
    // The longest prefix that fits with the dots; measuring grows with length.
    size_t lo = 0, hi = utf8::length(text);
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress: with lo 3 and hi 4, rounding down would give
        // 3 again and never end.
        size_t mid = (lo + hi + 1) / 2;
        if (TextLayout::measure(utf8::prefix(text, mid) + kDots, style) <= width) lo = mid;
        else hi = mid - 1;
    }
    std::string head = utf8::prefix(text, lo);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    // The loop never measures a prefix of length 0, so the dots alone are checked here.
    if (head.empty() && TextLayout::measure(kDots, style) > width) return std::string();
    return head + kDots;
}

} // namespace java
} // namespace engine
