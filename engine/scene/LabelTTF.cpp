/*
 * Turns a string and its font settings into a texture and shows that texture as a sprite. Every
 * factory ends in one of two initialisers that store the settings first and then call setString,
 * which does the first render. Later changes store the new value and, unless the render is put
 * off, call updateTexture, which gathers the fields into a definition scaled from points to pixels
 * and swaps in a new texture. _renderCount lets setString tell a label that has never rendered
 * from one whose text is unchanged.
 */
#include "engine/scene/LabelTTF.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include <cstdio>

namespace engine {

// Hands the new label to the autorelease pool only when init succeeds. On failure this function is
// still its sole owner, so it deletes the label directly.
template <class Init>
static LabelTTF* make(Init init) {
    auto* label = new LabelTTF();
    if (init(label)) return autoreleased(label);
    delete label;
    return nullptr;
}

LabelTTF* LabelTTF::create() { return make([](LabelTTF* l) { return l->init(); }); }

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize) {
    return make([&](LabelTTF* l) {
        // Centres the text, whereas the initWithString overload with the same three arguments
        // aligns it left.
        return l->initWithString(text, fontName, fontSize, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
    });
}

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment) {
    return make([&](LabelTTF* l) {
        return l->initWithString(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
    });
}

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make([&](LabelTTF* l) {
        return l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

LabelTTF* LabelTTF::createWithFontDefinition(const char* text, const FontDefinition& definition) {
    return make([&](LabelTTF* l) { return l->initWithStringAndTextDefinition(text, definition); });
}

LabelTTF::LabelTTF() = default;
LabelTTF::~LabelTTF() = default;

bool LabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool LabelTTF::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool LabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                              TextHAlignment hAlignment) {
    return initWithString(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
}

bool LabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                              TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _fontName = fontName ? fontName : "";
    _fontSize = fontSize;
    // Comes last because it renders with the fields set above. The render's result is not passed
    // on, so a label whose text could not be drawn still counts as initialised.
    setString(text ? text : "");
    return true;
}

bool LabelTTF::initWithStringAndTextDefinition(const char* text, const FontDefinition& definition) {
    if (!Sprite::init()) return false;
    applyDefinition(definition);
    setString(text ? text : "");
    return true;
}

std::string LabelTTF::description() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "<LabelTTF | FontSize = %.1f>", double(_fontSize));
    return buf;
}

void LabelTTF::setString(const char* text) {
    ENGINE_ASSERT(text != nullptr, "Invalid string");
    if (!text) return;
    // The string starts out empty, so without the count a first call with "" would return here and
    // never reach updateTexture.
    if (_string == text && _renderCount > 0) return;
    _string = text;
    updateTexture();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == _hAlignment) return;
    _hAlignment = alignment;
    // With no text the value is only stored. The next setString with real text differs from the
    // empty string and so renders with it; the other layout and font setters rely on the same
    // thing.
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == _vAlignment) return;
    _vAlignment = alignment;
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions.width == _dimensions.width && dimensions.height == _dimensions.height) return;
    _dimensions = dimensions;
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    if (!_string.empty()) updateTexture();
}

void LabelTTF::setFontName(const char* name) {
    if (!name || _fontName == name) return;
    _fontName = name;
    if (!_string.empty()) updateTexture();
}

void LabelTTF::enableShadow(const Size& offset, float opacity, float blur, bool update) {
    // The effects call stands first so that it runs even when update is false; only the render is
    // skipped. The other effect methods keep this order.
    if (_effects.enableShadow(offset, opacity, blur) && update) updateTexture();
}

void LabelTTF::disableShadow(bool update) {
    if (_effects.disableShadow() && update) updateTexture();
}

void LabelTTF::enableStroke(const Color3B& color, float size, bool update) {
    if (_effects.enableStroke(color, size) && update) updateTexture();
}

void LabelTTF::disableStroke(bool update) {
    if (_effects.disableStroke() && update) updateTexture();
}

void LabelTTF::setFontFillColor(const Color3B& color, bool update) {
    if (_effects.setFillColor(color) && update) updateTexture();
}

void LabelTTF::applyDefinition(const FontDefinition& d) {
    _dimensions = d.dimensions;
    _hAlignment = d.alignment;
    _vAlignment = d.vertAlignment;
    _fontName = d.fontName;
    _fontSize = float(d.fontSize);
    _effects.readFrom(d);
}

void LabelTTF::setTextDefinition(const FontDefinition& definition) {
    applyDefinition(definition);
    updateTexture();
}

FontDefinition LabelTTF::getTextDefinition() const { return prepareFontDefinition(false); }

FontDefinition LabelTTF::prepareFontDefinition(bool adjustForResolution) const {
    const float scale = adjustForResolution ? Director::getInstance()->getContentScaleFactor() : 1.0f;
    FontDefinition d;
    d.fontName = _fontName;
    // The size is cut to a whole number after scaling: 12.5 points at scale 2 gives 25, but
    // unscaled, as getTextDefinition asks for it, gives 12.
    d.fontSize = int(_fontSize * scale);
    d.alignment = _hAlignment;
    d.vertAlignment = _vAlignment;
    d.dimensions = Size(_dimensions.width * scale, _dimensions.height * scale);
    _effects.writeTo(d, scale);
    return d;
}

bool LabelTTF::updateTexture() {
    // Failed attempts count too, so setString with the same text does not try them again.
    ++_renderCount;
    auto* texture = new Texture2D();
    if (!texture->initWithString(_string.c_str(), prepareFontDefinition(true))) {
        texture->release();
        // Nothing to show: an empty rectangle rather than a stretched stand-in.
        setTexture(nullptr);
        setTextureRect(Rect());
        return false;
    }
    setTexture(texture);
    // Drops the reference that came with new. The sprite must hold its own by now, because the
    // size is read from the texture just below.
    texture->release();
    Rect rect;
    rect.size = texture->getContentSize();
    setTextureRect(rect);
    return true;
}

} // namespace engine
