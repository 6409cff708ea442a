/*
 * Turns marked-up text into a texture for the sprite, with a menu of tappable rectangles for its
 * links. The style setters and setString lead to updateTexture, which renders text and style
 * together, shows the result and reads the link fragments back from the texture. Link items are
 * rebuilt only after the text has changed, so actions given to setLinkTarget survive a change of
 * style but not a change of text. Set the text first, then the link actions and the priority,
 * because both are stored in the menu that the text produced.
 */
#include "Extends/node/text/basic/rich/RichLabelTTF.h"
#include "Extends/node/text/basic/rich/MenuItemColor.h"
#include "Extends/node/text/basic/rich/RichLabelTTFLinkStateSynchronizer.h"
#include "Extends/node/text/basic/rich/Texture2D_richlabel.h"
#include "app/FontManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include <cmath>
#include <cstdlib>

using namespace engine;

namespace elf {

namespace {

// Runs the given init on a new label and hands it out autoreleased, so a caller that wants to keep
// it must retain it. When init fails the label is deleted and the caller gets null.
template <class Init>
RichLabelTTF* make(Init init) {
    auto* label = new RichLabelTTF();
    if (init(label)) return autoreleased(label);
    delete label;
    return nullptr;
}

// Only the create functions use this fallback; initWithString turns a null name into an empty one
// instead.
const char* orHelvetica(const char* name) { return name && *name ? name : "Helvetica"; }

Color4F colorOf(const float c[4]) { return Color4F(c[0], c[1], c[2], c[3]); }

// Java colour int: alpha in bits 24-31, then red, green, blue.
Color4B unpack(int argb) {
    // The shifts work on an unsigned value, so an alpha of 128 or more does not bring in a sign
    // bit. For example 0x80FF0000 becomes red 255, green 0, blue 0, alpha 128.
    const uint32_t v = uint32_t(argb);
    return Color4B(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24));
}

} // namespace

RichLabelTTF* RichLabelTTF::create() {
    return make([](RichLabelTTF* l) { return l->initWithString("", "Helvetica", 12, Size(), 0, 0); });
}

RichLabelTTF* RichLabelTTF::create(const char* text, const char* fontName, float fontSize) {
    // Horizontal alignment is 1 here, whereas initWithString with the same three arguments uses 0.
    return make([&](RichLabelTTF* l) { return l->initWithString(text, orHelvetica(fontName), fontSize, Size(), 1, 0); });
}

RichLabelTTF* RichLabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                   int hAlignment) {
    return make([&](RichLabelTTF* l) {
        return l->initWithString(text, orHelvetica(fontName), fontSize, dimensions, hAlignment, 0);
    });
}

RichLabelTTF* RichLabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                   int hAlignment, int vAlignment) {
    return make([&](RichLabelTTF* l) {
        return l->initWithString(text, orHelvetica(fontName), fontSize, dimensions, hAlignment, vAlignment);
    });
}

// The RefPtr holds the synchroniser for the label's lifetime, while the synchroniser has only a
// plain pointer back. A counted pointer there would form a cycle and neither would be freed.
RichLabelTTF::RichLabelTTF() : _synchronizer(autoreleased(new RichLabelTTFLinkStateSynchronizer(this))) {}

RichLabelTTF::~RichLabelTTF() {
    // Items die with the menu and release their actions with them; the
    // synchroniser goes last, when nothing can report to it any more.
    if (Menu* menu = getLinkMenu()) {
        // Items hold the listener as a plain pointer. One that is still retained elsewhere would
        // otherwise report to a synchroniser that is gone.
        if (Array* items = menu->getChildren())
            for (unsigned int i = 0; i < items->count(); ++i)
                if (auto* item = dynamic_cast<MenuItemColor*>(items->objectAtIndex(i))) item->setStateListener(nullptr);
    }
    removeAllChildrenWithCleanup(true);
}

bool RichLabelTTF::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, Size(), 0, 0);
}

bool RichLabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                  int hAlignment) {
    return initWithString(text, fontName, fontSize, dimensions, hAlignment, 0);
}

bool RichLabelTTF::initWithString(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                                  int hAlignment, int vAlignment) {
    if (!Sprite::init()) return false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    // The fields are written directly, not through the setters, so that setString below does the
    // one and only render with the whole style in place.
    _style.dimensions = dimensions;
    _style.hAlignment = hAlignment;
    _style.vAlignment = vAlignment;
    _style.fontName = fontName ? fontName : "";
    _style.fontSize = fontSize;
    // A new label already holds an empty string, so an empty text returns early from setString and
    // nothing is rendered.
    setString(text ? text : "");
    return true;
}

bool RichLabelTTF::initWithStringAndTextDefinition(const char* text, const _FontDefinition& d) {
    if (!Sprite::init()) return false;
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    takeDefinition(d);
    setString(text ? text : "");
    return true;
}

// Used by the font and layout setters: with an empty text the new style just waits for the next
// setString. The shadow, stroke and fill setters do not pass through here and render even an empty
// text, unless update is false.
void RichLabelTTF::rebuildIfShowing() {
    if (!_string.empty()) updateTexture();
}

void RichLabelTTF::setString(const char* text) {
    ENGINE_ASSERT(text != nullptr, "Invalid string");
    if (!text || _string == text) return;
    _string = text;
    // Must be set before updateTexture, which rebuilds the link items only when it finds this
    // flag.
    _linksDirty = true;
    updateTexture();
}

void RichLabelTTF::setFontName(const char* name) {
    // The name is looked up in the font map, and the mapped name is what getFontName returns
    // later.
    const char* mapped = name ? FontManager::getInstance()->getValue(name) : nullptr;
    if (!mapped) {
        log("RichLabelTTF: ignoring a null font name");
        return;
    }
    if (_style.setFontName(mapped)) rebuildIfShowing();
}

void RichLabelTTF::setFontSize(float size) {
    if (_style.setFontSize(size)) rebuildIfShowing();
}

void RichLabelTTF::setDimensions(const Size& dimensions) {
    if (_style.setDimensions(dimensions)) rebuildIfShowing();
}

void RichLabelTTF::setHorizontalAlignment(int alignment) {
    if (_style.setHAlignment(alignment)) rebuildIfShowing();
}

void RichLabelTTF::setVerticalAlignment(int alignment) {
    if (_style.setVAlignment(alignment)) rebuildIfShowing();
}

void RichLabelTTF::enableShadow(const Size& offset, const Color4F& color, float blur, bool update) {
    // With update false the style is changed but the picture stays as it was until something else
    // renders, which lets a caller make several changes for one render.
    if (_style.enableShadow(offset, color, blur) && update) updateTexture();
}

void RichLabelTTF::disableShadow(bool update) {
    if (_style.disableShadow() && update) updateTexture();
}

void RichLabelTTF::enableStroke(const Color4F& color, float size, bool update) {
    if (_style.enableStroke(color, size) && update) updateTexture();
}

void RichLabelTTF::disableStroke(bool update) {
    if (_style.disableStroke() && update) updateTexture();
}

void RichLabelTTF::setFontFillColor(const Color4F& color, bool update) {
    if (_style.setFill(color) && update) updateTexture();
}

void RichLabelTTF::takeDefinition(const _FontDefinition& d) {
    _style.dimensions = d.m_dimensions;
    _style.hAlignment = d.m_alignment;
    _style.vAlignment = d.m_vertAlignment;
    _style.fontName = d.m_fontName; // as given, not through the font map
    _style.fontSize = d.m_fontSize;
    // An effect that is off in the record is not switched off here, so a shadow or stroke enabled
    // earlier stays on.
    if (d.m_shadowEnabled) _style.enableShadow(d.m_shadowOffset, colorOf(d.m_shadowColor), d.m_shadowBlur);
    if (d.m_strokeEnabled) _style.enableStroke(colorOf(d.m_strokeColor), d.m_strokeSize);
    _style.setFill(colorOf(d.m_fontFillColor));
}

void RichLabelTTF::setTextDefinition(const _FontDefinition* d) {
    if (!d) return;
    takeDefinition(*d);
    updateTexture();
}

_FontDefinition* RichLabelTTF::getTextDefinition() const { return new _FontDefinition(_style.definition(1.0f)); }

void RichLabelTTF::setColor(const Color4B& start, const Color4B& end, const Point& vector) {
    GradientSprite::setColor(start, end, vector);
}

// Null when the current text has no links, so callers must check.
Menu* RichLabelTTF::getLinkMenu() { return dynamic_cast<Menu*>(getChildByTag(kLinkMenuTag)); }

void RichLabelTTF::updateTexture() {
    ++_renderCount;
    // Held until the end of the function, because the links and padding used below are references
    // into this texture, even when it could not be drawn and the sprite does not keep it.
    RefPtr<Texture2D_richlabel> texture(autoreleased(new Texture2D_richlabel()));
    const bool drawn =
        texture->initWithRichString(_string.c_str(), _style.definition(Director::getInstance()->getContentScaleFactor()));
    if (drawn) {
        setTexture(texture.get());
        Rect rect;
        rect.size = texture->getContentSize();
        setTextureRect(rect);
    } else {
        setTexture(nullptr);
        setTextureRect(Rect());
    }

    const LinkMetaList& links = texture->getLinks();
    if (_linksDirty) {
        // A new text drops the old link items, also when it has no links of its own:
        // invisible rectangles would still run the old actions.
        if (Menu* old = getLinkMenu()) removeChild(old, true);
        if (!links.empty()) {
            RefPtr<Array> items(autoreleased(new Array()));
            for (const LinkMeta& link : links) {
                MenuItemColor* item = MenuItemColor::create(unpack(link.normalColor), unpack(link.selectedColor),
                                                            this, menu_selector(RichLabelTTF::onLinkMenuItemClicked));
                if (!item) continue;
                // All fragments of one link get the same tag, for example 0x80003 for link tag 3.
                // setLinkTarget and the synchroniser find them by it.
                item->setTag(link.tag + kLinkItemTagBase);
                // The anchor is the middle of the item, so the position is the centre of the
                // fragment: x 10 with width 40 gives 30.
                item->setPosition(Point(link.x + link.width * 0.5f, link.y + link.height * 0.5f));
                // The size is cut to whole points and made positive, so a width of -40.7 gives 40.
                item->setContentSize(Size(std::fabs(float(int(link.width))), std::fabs(float(int(link.height)))));
                item->setStateListener(_synchronizer.get());
                items->addObject(item);
            }
            Menu* menu = Menu::createWithArray(items.get());
            menu->setPosition(Point(0, 0));
            addChild(menu, -1, kLinkMenuTag);
        }
        _linksDirty = false;
    }
    // Done on every render, also when the items were kept, since a shadow or stroke changes the
    // padding. The padding is in pixels and the menu in points: 6 pixels at a scale factor of 2
    // move it by 3.
    if (Menu* menu = getLinkMenu()) {
        const float csf = Director::getInstance()->getContentScaleFactor();
        const Point& padding = texture->getShadowStrokePadding();
        menu->setPosition(Point(padding.x / csf, padding.y / csf));
    }
}

// Without a link menu the action is ignored, not stored for later. Fragments of one link share the
// same action object.
void RichLabelTTF::setLinkTarget(int tag, Action* action) {
    Menu* menu = getLinkMenu();
    if (!menu || !menu->getChildren()) return;
    Array* items = menu->getChildren();
    for (unsigned int i = 0; i < items->count(); ++i) {
        auto* item = dynamic_cast<MenuItemColor*>(items->objectAtIndex(i));
        // The item keeps its action and releases it when replaced or freed.
        if (item && item->getTag() == tag + kLinkItemTagBase) item->setUserObject(action);
    }
}

void RichLabelTTF::setLinkTargetForAll(ElfFuncInt*) {}

void RichLabelTTF::setLinkPriority(int priority) {
    // The label does not remember the priority; the menu made for a new text starts with its own.
    if (Menu* menu = getLinkMenu()) menu->setHandlerPriority(priority);
}

void RichLabelTTF::onLinkMenuItemClicked(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    auto* action = item ? dynamic_cast<Action*>(item->getUserObject()) : nullptr;
    if (!action) return;
    // The action may replace the text and with it this item.
    RefPtr<Node> keepItem(item);
    RefPtr<Action> keepAction(action);
    RefPtr<RichLabelTTF> keepLabel(this);
    // A CallFunc is run at once with the tapped item as its target. Other actions run on the
    // label, which outlives the item if the text is replaced.
    if (auto* call = dynamic_cast<CallFunc*>(action)) {
        call->startWithTarget(item);
        call->execute();
    } else {
        // The same action may still be running from an earlier tap on any fragment of the link, so
        // it is stopped and begun again.
        stopAction(action);
        runAction(action);
    }
}

} // namespace elf
