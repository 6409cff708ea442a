/*
 * Keeps a label's style values and reports whether a setter changed them, so the owner can skip a
 * needless redraw. apply() loads everything from a definition record without reporting a change,
 * and definition() builds such a record, scaled for rendering. Colours cross between the two forms
 * as four floats in r, g, b, a order.
 */
#include "Extends/node/text/basic/pool/PoolLabelStyle.h"

using namespace engine;

namespace elf {

namespace {

// The comparison is exact, so even the smallest difference in one component counts as a change.
bool same(const Color4F& a, const Color4F& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void copyColor(const Color4F& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

Color4F colorOf(const float c[4]) { return Color4F(c[0], c[1], c[2], c[3]); }

} // namespace

bool PoolLabelStyle::setDimensions(const Size& size) {
    if (size.width == dimensions.width && size.height == dimensions.height) return false;
    dimensions = size;
    return true;
}

bool PoolLabelStyle::setHAlignment(int alignment) {
    if (alignment == hAlignment) return false;
    hAlignment = alignment;
    return true;
}

bool PoolLabelStyle::setVAlignment(int alignment) {
    if (alignment == vAlignment) return false;
    vAlignment = alignment;
    return true;
}

bool PoolLabelStyle::setFontSize(float size) {
    if (size == fontSize) return false;
    fontSize = size;
    return true;
}

bool PoolLabelStyle::setFontName(const char* name) {
    // Compares the characters, not the pointers, so the same name held at another address is no
    // change.
    if (fontName == name) return false;
    fontName = name;
    return true;
}

bool PoolLabelStyle::enableShadow(const Size& offset, const Color4F& color, float blur) {
    // Worked out before the stores below, which would make old and new equal. While the shadow is
    // off, enabling it is a change even with the values it had before.
    const bool changed = !shadowEnabled || shadowOffset.width != offset.width || shadowOffset.height != offset.height ||
                         !same(shadowColor, color) || shadowBlur != blur;
    shadowEnabled = true;
    shadowOffset = offset;
    shadowColor = color;
    shadowBlur = blur;
    return changed;
}

bool PoolLabelStyle::enableStroke(const Color4F& color, float size) {
    const bool changed = !strokeEnabled || !same(strokeColor, color) || strokeSize != size;
    strokeEnabled = true;
    strokeColor = color;
    strokeSize = size;
    return changed;
}

bool PoolLabelStyle::setFill(const Color4F& color) {
    if (same(fillColor, color)) return false;
    fillColor = color;
    return true;
}

bool PoolLabelStyle::disableShadow() {
    if (!shadowEnabled) return false;
    // Only the flag is cleared; offset, colour and blur stay stored and still go into
    // definition().
    shadowEnabled = false;
    return true;
}

bool PoolLabelStyle::disableStroke() {
    if (!strokeEnabled) return false;
    strokeEnabled = false;
    return true;
}

// Values are taken over unscaled, so a record should be in the style's own units: one made by
// definition(2) from a font size of 20 would set it to 40.
void PoolLabelStyle::apply(const _FontDefinition& d) {
    dimensions = d.m_dimensions;
    hAlignment = d.m_alignment;
    vAlignment = d.m_vertAlignment;
    fontName = d.m_fontName;
    fontSize = d.m_fontSize;
    shadowEnabled = d.m_shadowEnabled;
    shadowOffset = d.m_shadowOffset;
    shadowBlur = d.m_shadowBlur;
    shadowColor = colorOf(d.m_shadowColor);
    strokeEnabled = d.m_strokeEnabled;
    strokeSize = d.m_strokeSize;
    strokeColor = colorOf(d.m_strokeColor);
    fillColor = colorOf(d.m_fontFillColor);
}

// With a scale of 2, a font size of 15 becomes 30, dimensions of 100 by 20 become 200 by 40, and a
// stroke of 1.5 becomes 3. The style itself is left unchanged.
_FontDefinition PoolLabelStyle::definition(float scale) const {
    _FontDefinition d;
    d.m_fontName = fontName;
    d.m_fontSize = fontSize * scale;
    d.m_alignment = hAlignment;
    d.m_vertAlignment = vAlignment;
    d.m_dimensions = Size(dimensions.width * scale, dimensions.height * scale);
    copyColor(fillColor, d.m_fontFillColor);
    d.m_strokeEnabled = strokeEnabled;
    d.m_strokeSize = strokeSize * scale;
    copyColor(strokeColor, d.m_strokeColor);
    d.m_shadowEnabled = shadowEnabled;
    d.m_shadowOffset = Size(shadowOffset.width * scale, shadowOffset.height * scale);
    d.m_shadowBlur = shadowBlur;
    copyColor(shadowColor, d.m_shadowColor);
    return d;
}

} // namespace elf
