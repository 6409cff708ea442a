/*
 * Shows a text as a sprite by drawing it into a texture of its own. The factories build labels
 * through make, and the init methods fill _style before they set the text, so a new label is
 * rendered at most once. Later setters change _style or _string and, where a rendering is due,
 * call updateTexture, which hands both to a fresh Texture2D_poollabel and fits the sprite to it.
 * Effect setters can postpone that call, so _style may be ahead of the picture shown.
 */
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

// The autorelease pool takes the label only when init succeeds; otherwise it is deleted here and
// the caller gets null.
template <class Init>
PoolLabelTTF* make(Init init) {
    auto* label = new PoolLabelTTF();
    if (init(label)) return autoreleased(label);
    delete label;
    return nullptr;
}

} // namespace

PoolLabelTTF* PoolLabelTTF::create() {
    return make([](PoolLabelTTF* l) { return l->initWithString("", "Helvetica", 12, Size(), 0, 0); });
}

// With no box or alignment given, the dimensions stay empty and the text is centred horizontally
// (1) and set at the top (0).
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

// Writes straight into _style so that no field triggers a rendering; setString then does it once.
// On a new label an empty text equals _string, so nothing is rendered. The result reports only
// Sprite::init, not whether the text could be drawn.
bool PoolLabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                  int hAlignment, int vAlignment) {
    if (!Sprite::init()) return false;
    _style.dimensions = dimensions;
    _style.hAlignment = hAlignment;
    _style.vAlignment = vAlignment;
    _style.fontName = fontName ? fontName : "";
    _style.fontSize = fontSize;
    setString(text ? text : "");
    return true;
}

bool PoolLabelTTF::initWithStringAndTextDefinition(const char* text, const _FontDefinition& definition) {
    if (!Sprite::init()) return false;
    _style.apply(definition);
    setString(text ? text : "");
    return true;
}

std::string PoolLabelTTF::description() const {
    char buf[96];
    // A long font name is cut off: snprintf writes at most 95 characters and the closing zero.
    std::snprintf(buf, sizeof buf, "<PoolLabelTTF | FontName = %s, FontSize = %.1f>", _style.fontName.c_str(),
                  double(_style.fontSize));
    return buf;
}

void PoolLabelTTF::setString(const char* text) {
    ENGINE_ASSERT(text != nullptr, "Invalid string");
    // The null test must come first, since comparing a std::string with a null pointer is
    // undefined.
    if (!text || _string == text) return;
    _string = text;
    updateTexture();
}

void PoolLabelTTF::setHorizontalAlignment(int alignment) {
    if (_style.setHAlignment(alignment) && !_string.empty()) updateTexture();
}

void PoolLabelTTF::setVerticalAlignment(int alignment) {
    if (_style.setVAlignment(alignment) && !_string.empty()) updateTexture();
}

void PoolLabelTTF::setDimensions(const Size& dimensions) {
    if (_style.setDimensions(dimensions) && !_string.empty()) updateTexture();
}

void PoolLabelTTF::setFontSize(float size) {
    if (_style.setFontSize(size) && !_string.empty()) updateTexture();
}

void PoolLabelTTF::setFontName(const char* name) {
    const char* mapped = name ? FontManager::getInstance()->getValue(name) : nullptr;
    if (!mapped) {
        log("PoolLabelTTF: ignoring a null font name");
        return;
    }
    // The mapped name goes into _style, whereas initWithString stores its font name unmapped.
    if (_style.setFontName(mapped) && !_string.empty()) updateTexture();
}

void PoolLabelTTF::enableShadow(const Size& offset, const Color4F& color, float blur, bool update) {
    if (_style.enableShadow(offset, color, blur) && update) updateTexture();
}

void PoolLabelTTF::disableShadow(bool update) {
    if (_style.disableShadow() && update) updateTexture();
}

void PoolLabelTTF::enableStroke(const Color4F& color, float size, bool update) {
    if (_style.enableStroke(color, size) && update) updateTexture();
}

void PoolLabelTTF::disableStroke(bool update) {
    if (_style.disableStroke() && update) updateTexture();
}

void PoolLabelTTF::setFontFillColor(const Color4F& color, bool update) {
    if (_style.setFill(color) && update) updateTexture();
}

// Renders without testing for a change, so applying an equal definition still costs a new texture.
void PoolLabelTTF::setTextDefinition(const _FontDefinition& definition) {
    _style.apply(definition);
    updateTexture();
}

_FontDefinition PoolLabelTTF::getTextDefinition() const { return _style.definition(1.0f); }

bool PoolLabelTTF::updateTexture() {
    // Counts attempts, so a rendering that fails below is included.
    ++_renderCount;
    RefPtr<Texture2D_poollabel> texture(autoreleased(new Texture2D_poollabel()));
    const float csf = Director::getInstance()->getContentScaleFactor();
    if (!texture->initWithPoolString(_string.c_str(), _style.definition(csf))) {
        // Dropping the texture and emptying the rect keeps the previous text from staying on
        // screen after a failure.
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
