#include "Extends/node/text/basic/pool/PoolLabelTTF.h"
#include "Extends/node/text/basic/pool/Texture2D_poollabel.h"
#include "app/FontManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include <cstdio>

using namespace engine;

namespace elf {

namespace {

template <class Init>
PoolLabelTTF* make(Init init) {
    auto* label = new PoolLabelTTF();
    if (init(label)) return autoreleased(label);
    delete label;
    return nullptr;
}

bool same(const Color4F& a, const Color4F& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

void copyColor(const Color4F& c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

} // namespace

PoolLabelTTF* PoolLabelTTF::create() {
    return make([](PoolLabelTTF* l) { return l->initWithString("", "Helvetica", 12, Size(), 0, 0); });
}

PoolLabelTTF* PoolLabelTTF::create(const char* text, const char* fontName, float fontSize) {
    return make([&](PoolLabelTTF* l) { return l->initWithString(text, fontName, fontSize, Size(), 1, 0); });
}

PoolLabelTTF* PoolLabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                   int hAlignment, int vAlignment) {
    return make([&](PoolLabelTTF* l) {
        return l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

PoolLabelTTF* PoolLabelTTF::createWithFontDefinition(const char* text, const _FontDefinition& definition) {
    return make([&](PoolLabelTTF* l) { return l->initWithStringAndTextDefinition(text, definition); });
}

PoolLabelTTF::PoolLabelTTF() = default;
PoolLabelTTF::~PoolLabelTTF() = default;

bool PoolLabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                  int hAlignment, int vAlignment) {
    if (!Sprite::init()) return false;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _fontName = fontName ? fontName : "";
    _fontSize = fontSize;
    setString(text ? text : "");
    return true;
}

bool PoolLabelTTF::initWithStringAndTextDefinition(const char* text, const _FontDefinition& definition) {
    if (!Sprite::init()) return false;
    applyDefinition(definition);
    setString(text ? text : "");
    return true;
}

std::string PoolLabelTTF::description() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "<PoolLabelTTF | FontName = %s, FontSize = %.1f>", _fontName.c_str(),
                  double(_fontSize));
    return buf;
}

void PoolLabelTTF::setString(const char* text) {
    ENGINE_ASSERT(text != nullptr, "Invalid string");
    if (!text || _string == text) return;
    _string = text;
    updateTexture();
}

void PoolLabelTTF::setHorizontalAlignment(int alignment) {
    if (alignment == _hAlignment) return;
    _hAlignment = alignment;
    if (!_string.empty()) updateTexture();
}

void PoolLabelTTF::setVerticalAlignment(int alignment) {
    if (alignment == _vAlignment) return;
    _vAlignment = alignment;
    if (!_string.empty()) updateTexture();
}

void PoolLabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions.width == _dimensions.width && dimensions.height == _dimensions.height) return;
    _dimensions = dimensions;
    if (!_string.empty()) updateTexture();
}

void PoolLabelTTF::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    if (!_string.empty()) updateTexture();
}

void PoolLabelTTF::setFontName(const char* name) {
    const char* mapped = name ? FontManager::getInstance()->getValue(name) : nullptr;
    if (!mapped) {
        log("PoolLabelTTF: ignoring a null font name");
        return;
    }
    if (_fontName == mapped) return;
    _fontName = mapped;
    if (!_string.empty()) updateTexture();
}

void PoolLabelTTF::enableShadow(const Size& offset, const Color4F& color, float blur, bool update) {
    bool changed = !_shadowEnabled || _shadowOffset.width != offset.width || _shadowOffset.height != offset.height ||
                   !same(_shadowColor, color) || _shadowBlur != blur;
    _shadowEnabled = true;
    _shadowOffset = offset;
    _shadowColor = color;
    _shadowBlur = blur;
    if (changed && update) updateTexture();
}

void PoolLabelTTF::disableShadow(bool update) {
    if (!_shadowEnabled) return;
    _shadowEnabled = false;
    if (update) updateTexture();
}

void PoolLabelTTF::enableStroke(const Color4F& color, float size, bool update) {
    bool changed = !_strokeEnabled || !same(_strokeColor, color) || _strokeSize != size;
    _strokeEnabled = true;
    _strokeColor = color;
    _strokeSize = size;
    if (changed && update) updateTexture();
}

void PoolLabelTTF::disableStroke(bool update) {
    if (!_strokeEnabled) return;
    _strokeEnabled = false;
    if (update) updateTexture();
}

void PoolLabelTTF::setFontFillColor(const Color4F& color, bool update) {
    if (same(_fillColor, color)) return;
    _fillColor = color;
    if (update) updateTexture();
}

void PoolLabelTTF::applyDefinition(const _FontDefinition& d) {
    _dimensions = d.m_dimensions;
    _hAlignment = d.m_alignment;
    _vAlignment = d.m_vertAlignment;
    _fontName = d.m_fontName;
    _fontSize = d.m_fontSize;
    _shadowEnabled = d.m_shadowEnabled;
    _shadowOffset = d.m_shadowOffset;
    _shadowBlur = d.m_shadowBlur;
    _shadowColor = Color4F(d.m_shadowColor[0], d.m_shadowColor[1], d.m_shadowColor[2], d.m_shadowColor[3]);
    _strokeEnabled = d.m_strokeEnabled;
    _strokeSize = d.m_strokeSize;
    _strokeColor = Color4F(d.m_strokeColor[0], d.m_strokeColor[1], d.m_strokeColor[2], d.m_strokeColor[3]);
    _fillColor = Color4F(d.m_fontFillColor[0], d.m_fontFillColor[1], d.m_fontFillColor[2], d.m_fontFillColor[3]);
}

void PoolLabelTTF::setTextDefinition(const _FontDefinition& definition) {
    applyDefinition(definition);
    updateTexture();
}

_FontDefinition PoolLabelTTF::getTextDefinition() const { return prepareFontDefinition(false); }

_FontDefinition PoolLabelTTF::prepareFontDefinition(bool adjustForResolution) const {
    const float scale = adjustForResolution ? Director::getInstance()->getContentScaleFactor() : 1.0f;
    _FontDefinition d;
    d.m_fontName = _fontName;
    d.m_fontSize = _fontSize * scale;
    d.m_alignment = _hAlignment;
    d.m_vertAlignment = _vAlignment;
    d.m_dimensions = Size(_dimensions.width * scale, _dimensions.height * scale);
    copyColor(_fillColor, d.m_fontFillColor);
    d.m_strokeEnabled = _strokeEnabled;
    d.m_strokeSize = _strokeSize * scale;
    copyColor(_strokeColor, d.m_strokeColor);
    d.m_shadowEnabled = _shadowEnabled;
    d.m_shadowOffset = Size(_shadowOffset.width * scale, _shadowOffset.height * scale);
    d.m_shadowBlur = _shadowBlur;
    copyColor(_shadowColor, d.m_shadowColor);
    return d;
}

bool PoolLabelTTF::updateTexture() {
    ++_renderCount;
    RefPtr<Texture2D_poollabel> texture(autoreleased(new Texture2D_poollabel()));
    if (!texture->initWithPoolString(_string.c_str(), prepareFontDefinition(true))) {
        setTexture(nullptr);
        setTextureRect(Rect());
        return false;
    }
    setTexture(texture.get());
    Rect rect;
    rect.size = texture->getContentSize();
    setTextureRect(rect);
    return true;
}

} // namespace elf
