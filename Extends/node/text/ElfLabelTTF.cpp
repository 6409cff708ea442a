/*
 * Renders a text into a texture of the node's own and shows that as its picture. The init methods
 * store font, layout and effects and set the text last. Setters for a single property skip
 * unchanged values and otherwise lead to updateTexture, which renders from a FontDefinition built
 * by prepareFontDefinition. While the shared ElfLoader has loading enabled, the node is handed to
 * it instead of being rendered on the spot. Alignments are kept as ints and become engine enums
 * only when a definition is built.
 */
#include "Extends/node/text/ElfLabelTTF.h"
#include "Extends/utils/ElfLoader.h"
#include "app/FontManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include <cstdio>

using namespace engine;

namespace elf {

namespace {

// 0 is left and 2 is right; 1 and every other value centre.
TextHAlignment hAlign(int a) { return a == 0 ? TextHAlignment::LEFT : a == 2 ? TextHAlignment::RIGHT : TextHAlignment::CENTER; }
// 1 is centre and 2 is bottom; 0 and every other value mean top. The defaults 1 and 0 passed below
// thus give text centred across and starting at the top.
TextVAlignment vAlign(int a) { return a == 1 ? TextVAlignment::CENTER : a == 2 ? TextVAlignment::BOTTOM : TextVAlignment::TOP; }

std::string mappedFont(const char* name) {
    // When the manager has no value for the name, the result is an empty name and not the name
    // asked for.
    const char* mapped = FontManager::getInstance()->getValue(name);
    return mapped ? mapped : "";
}

// Runs the given init on a new label and returns it autoreleased, or deletes it and returns null
// if init fails. The callers' lambdas capture their arguments by reference, which holds because
// init is called before make returns; don't store it for later.
template <class Init>
ElfLabelTTF* make(Init init) {
    auto* label = new ElfLabelTTF();
    if (init(label)) return autoreleased(label);
    delete label;
    return nullptr;
}

} // namespace

ElfLabelTTF* ElfLabelTTF::create() { return make([](ElfLabelTTF* l) { return l->init(); }); }

ElfLabelTTF* ElfLabelTTF::create(const char* text, const char* fontName, float fontSize) {
    return make([&](ElfLabelTTF* l) { return l->initWithString(text, fontName, fontSize, Size(), 1, 0); });
}

ElfLabelTTF* ElfLabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                 int hAlignment) {
    return make([&](ElfLabelTTF* l) { return l->initWithString(text, fontName, fontSize, dimensions, hAlignment, 0); });
}

ElfLabelTTF* ElfLabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                 int hAlignment, int vAlignment) {
    return make([&](ElfLabelTTF* l) {
        return l->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

ElfLabelTTF* ElfLabelTTF::createWithFontDefinition(const char* text, const FontDefinition& definition) {
    return make([&](ElfLabelTTF* l) { return l->initWithStringAndTextDefinition(text, definition); });
}

ElfLabelTTF::ElfLabelTTF() = default;
ElfLabelTTF::~ElfLabelTTF() = default;

bool ElfLabelTTF::init() { return initWithString("", "Helvetica", 12, Size(), 1, 0); }

bool ElfLabelTTF::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, Size(), 1, 0);
}

bool ElfLabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                 int hAlignment) {
    return initWithString(text, fontName, fontSize, dimensions, hAlignment, 0);
}

bool ElfLabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                 int hAlignment, int vAlignment) {
    if (!ElfNode::init()) return false;
    // The rendered text is premultiplied.
    setBlendFunc(BlendFunc{1, 771});
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _fontName = mappedFont(fontName ? fontName : "");
    _fontSize = fontSize;
    // Must come last: setString may render at once and reads the dimensions, alignments, font and
    // size stored above.
    setString(text ? text : "");
    return true;
}

bool ElfLabelTTF::initWithStringAndTextDefinition(const char* text, const FontDefinition& definition) {
    if (!ElfNode::init()) return false;
    setBlendFunc(BlendFunc{1, 771});
    // Has to precede setString, which may render at once with these values.
    applyDefinition(definition);
    setString(text ? text : "");
    return true;
}

std::string ElfLabelTTF::description() {
    // snprintf cuts a long font name so that the text fits in 95 characters and its terminating
    // zero.
    char buf[96];
    std::snprintf(buf, sizeof buf, "<ElfLabelTTF | FontName = %s, FontSize = %.1f>", _fontName.c_str(),
                  double(_fontSize));
    return buf;
}

void ElfLabelTTF::setString(const char* text) {
    ENGINE_ASSERT(text != nullptr, "Invalid string");
    if (!text || _string == text) return;
    _string = text;
    // Runs for an empty text too, unlike in the layout and font setters below; skipping it would
    // leave the old picture on show.
    updateTexture();
}

void ElfLabelTTF::setHorizontalAlignment(int alignment) {
    if (alignment == _hAlignment) return;
    _hAlignment = alignment;
    // Without a text there is nothing to redraw; the stored value is used once a text is set.
    if (!_string.empty()) updateTexture();
}

void ElfLabelTTF::setVerticalAlignment(int alignment) {
    if (alignment == _vAlignment) return;
    _vAlignment = alignment;
    if (!_string.empty()) updateTexture();
}

void ElfLabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions.width == _dimensions.width && dimensions.height == _dimensions.height) return;
    _dimensions = dimensions;
    if (!_string.empty()) updateTexture();
}

void ElfLabelTTF::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    if (!_string.empty()) updateTexture();
}

void ElfLabelTTF::setFontName(const char* name) {
    if (!name) {
        log("ElfLabelTTF: ignoring a null font name");
        return;
    }
    std::string mapped = mappedFont(name);
    // Compared after mapping, so changing between two names that map to the same font renders
    // nothing.
    if (mapped == _fontName) return;
    _fontName = mapped;
    if (!_string.empty()) updateTexture();
}

// Renders only if _effects returns true and update is set. Passing update = false lets several
// effect changes share one render, but a later call must then cause it: getting the same text
// through setString again would return early. The other effect methods work the same way.
void ElfLabelTTF::enableShadow(const Size& offset, float opacity, float blur, bool update) {
    if (_effects.enableShadow(offset, opacity, blur) && update) updateTexture();
}

void ElfLabelTTF::disableShadow(bool update) {
    if (_effects.disableShadow() && update) updateTexture();
}

void ElfLabelTTF::enableStroke(const Color3B& color, float size, bool update) {
    if (_effects.enableStroke(color, size) && update) updateTexture();
}

void ElfLabelTTF::disableStroke(bool update) {
    if (_effects.disableStroke() && update) updateTexture();
}

void ElfLabelTTF::setFontFillColor(const Color3B& color, bool update) {
    if (_effects.setFillColor(color) && update) updateTexture();
}

void ElfLabelTTF::applyDefinition(const FontDefinition& d) {
    _dimensions = d.dimensions;
    _hAlignment = int(d.alignment);
    _vAlignment = int(d.vertAlignment);
    // Taken as it stands, without the FontManager mapping that setFontName applies.
    // getTextDefinition returns the already mapped name, so a definition read from one label and
    // given to another isn't mapped twice.
    _fontName = d.fontName;
    _fontSize = float(d.fontSize);
    _effects.readFrom(d);
}

// Renders without comparing, so an equal definition costs a new texture as well.
void ElfLabelTTF::setTextDefinition(const FontDefinition& definition) {
    applyDefinition(definition);
    updateTexture();
}

// Left unscaled so that it can be passed back to setTextDefinition; scaled sizes would be
// multiplied again at the next render.
FontDefinition ElfLabelTTF::getTextDefinition() const { return prepareFontDefinition(false); }

FontDefinition ElfLabelTTF::prepareFontDefinition(bool adjustForResolution) const {
    const float scale = adjustForResolution ? Director::getInstance()->getContentScaleFactor() : 1.0f;
    FontDefinition d;
    d.fontName = _fontName;
    // The fraction is cut after scaling: size 12.5 becomes 25 at scale 2, but 12 at scale 1.
    d.fontSize = int(_fontSize * scale);
    d.alignment = hAlign(_hAlignment);
    d.vertAlignment = vAlign(_vAlignment);
    d.dimensions = Size(_dimensions.width * scale, _dimensions.height * scale);
    _effects.writeTo(d, scale);
    return d;
}

void ElfLabelTTF::updateTexture() {
    // With loading enabled nothing is rendered in this call and _renderCount stays as it is, so
    // callers can't count on the new picture being there when a setter returns.
    if (ElfLoader::shared()->getLoadEnable()) {
        ElfLoader::shared()->addNode(this);
        return;
    }
    // Counts attempts, including those that fail below.
    ++_renderCount;
    RefPtr<Texture2D> texture(autoreleased(new Texture2D()));
    if (!texture->initWithString(_string.c_str(), prepareFontDefinition(true))) {
        // Nothing to show: an empty rectangle rather than a stretched stand-in.
        setTexture(nullptr);
        setTextureRect(Rect());
        return;
    }
    setTexture(texture.get());
    Rect rect;
    // The rectangle starts at the origin and covers the texture's content size, so it follows the
    // size of the rendered text at each render.
    rect.size = texture->getContentSize();
    setTextureRect(rect);
}

} // namespace elf
