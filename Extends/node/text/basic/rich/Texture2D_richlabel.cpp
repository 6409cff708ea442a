/*
 * Renders marked-up text through Image_richlabel, uploads the picture as this texture and keeps
 * the link fragments and padding that came with it.
 */
#include "Extends/node/text/basic/rich/Texture2D_richlabel.h"
#include "Extends/node/text/basic/pool/_FontDefinition.h"
#include "Extends/node/text/basic/rich/Image_richlabel.h"
#include "engine/base/Assert.h"
#include "engine/base/RefPtr.h"

namespace elf {

bool Texture2D_richlabel::initWithRichString(const char* text, const _FontDefinition& d) {
    const int align = textBitmapAlignmentCode(d.m_alignment, d.m_vertAlignment);
    if (align < 0) {
        ENGINE_ASSERT(false, "Not supported alignment format!");
        return false;
    }
    const bool shadow = d.m_shadowEnabled, stroke = d.m_strokeEnabled;
    // An effect that is off is passed with neutral values, so leftovers in the record cannot reach
    // the renderer.
    const engine::Size offset = shadow ? d.m_shadowOffset : engine::Size();
    const float noShadow[4] = {0, 0, 0, 0.3f}, noStroke[4] = {0, 0, 0, 0};
    const float* sc = shadow ? d.m_shadowColor : noShadow;
    const float* kc = stroke ? d.m_strokeColor : noStroke;
    // adopt takes over the reference from new, so the image is freed on return.
    auto image = engine::RefPtr<Image_richlabel>::adopt(new Image_richlabel());
    // Dimensions and font size lose their fraction here: a size of 12.9 is rendered as 12.
    const bool ok = image->initWithRichStringShadowStroke(
        text, int(d.m_dimensions.width), int(d.m_dimensions.height), align, d.m_fontName.c_str(), int(d.m_fontSize),
        d.m_fontFillColor[0], d.m_fontFillColor[1], d.m_fontFillColor[2], d.m_fontFillColor[3], shadow,
        offset.width, offset.height, sc[0], sc[1], sc[2], sc[3], shadow ? d.m_shadowBlur : 0, stroke, kc[0], kc[1],
        kc[2], kc[3], stroke ? d.m_strokeSize : 0);
    // Links and padding are taken only after a successful upload; on failure a new texture has
    // none.
    if (!ok || !initWithImage(image.get())) return false;
    _padding = image->getShadowStrokePadding();
    _links = image->getLinks();
    return true;
}

} // namespace elf
