/*
 * Cuts one picture into a three by three grid of sprites and scales them to fill the node at
 * whatever size it is given. The init paths that take a picture end in initWithTexture, which
 * stores the picture's rectangle, has buildSlices cut it and then sets the content size.
 * buildSlices leaves the cut in _colW and _rowH; layoutSlices turns these and the content size
 * into positions and scales, so it must run after a new cut. The sprites hang under _sliceRoot,
 * the child node through which colour and opacity reach them.
 */
#include "engine/scene/Scale9Sprite.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include <algorithm>

namespace engine {

// Runs the given init on a new object. If it fails, the object is deleted and null returned, so
// the create functions never hand out a sprite whose init failed.
template <class Init>
static Scale9Sprite* make(Init init) {
    auto* s = new Scale9Sprite();
    if (init(s)) return autoreleased(s);
    delete s;
    return nullptr;
}

Scale9Sprite* Scale9Sprite::create() { return make([](Scale9Sprite* s) { return s->init(); }); }
// The empty rectangles pick defaults further down: initWithFile takes the first as the whole
// texture, buildSlices takes the second as the middle third.
Scale9Sprite* Scale9Sprite::create(const char* file) { return create(file, Rect(), Rect()); }
Scale9Sprite* Scale9Sprite::create(const char* file, const Rect& rect) { return create(file, rect, Rect()); }
Scale9Sprite* Scale9Sprite::create(const char* file, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const char* file) { return create(file, Rect(), capInsets); }
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createWithSpriteFrame(frame, Rect()); }
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const char* name) { return createWithSpriteFrameName(name, Rect()); }
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const char* name, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite::Scale9Sprite() = default;
Scale9Sprite::~Scale9Sprite() = default;

bool Scale9Sprite::init() {
    if (!NodeRGBA::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    // Made only once, so running init again does not add a second root.
    if (!_sliceRoot) {
        _sliceRoot = NodeRGBA::create();
        // With these off, colour and opacity would stop at the root and not reach the slices.
        _sliceRoot->setCascadeColorEnabled(true);
        _sliceRoot->setCascadeOpacityEnabled(true);
        addChild(_sliceRoot.get());
    }
    return true;
}

bool Scale9Sprite::initWithFile(const char* file, const Rect& rect, const Rect& capInsets) {
    if (!file || !*file) {
        log("Scale9Sprite: no file");
        return false;
    }
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) return false;
    Rect r = rect;
    // One empty side is enough to select the whole texture: a 20 by 0 rectangle does not give a
    // strip.
    if (r.size.width <= 0 || r.size.height <= 0) r = Rect(Point(), t->getContentSize());
    return initWithTexture(t, r, false, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        ENGINE_ASSERT(false, "Invalid spriteFrame for sprite");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(), capInsets)) return false;
    // Must come last, since initWithTexture clears _frame.
    _frame = frame;
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const char* name, const Rect& capInsets) {
    if (!name) return false;
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!f) {
        log("Scale9Sprite: no sprite frame named %s", name);
        return false;
    }
    return initWithSpriteFrame(f, capInsets);
}

// A null texture is refused before anything is changed, so the current picture survives. A bare
// texture has no frame, hence _frame is cleared and callers that have one set it afterwards.
bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets) {
    if (!texture) {
        log("Scale9Sprite: no texture");
        return false;
    }
    if (!_sliceRoot && !init()) return false;
    _texture = texture;
    _frame = nullptr;
    _rect = rect;
    _rotated = rotated;
    _originalSize = rect.size;
    _preferredSize = rect.size;
    _capInsets = capInsets;
    // Cut first: setContentSize lays the slices out from the widths and heights stored here.
    buildSlices();
    setContentSize(rect.size);
    return true;
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        log("Scale9Sprite: no sprite frame; keeping the current picture");
        return false;
    }
    // initWithTexture clears _frame, which may hold the last reference if the caller passes the
    // frame already shown. This one keeps it alive until _frame is set again.
    RefPtr<SpriteFrame> keep(frame);
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated(), Rect())) return false;
    _frame = frame;
    return true;
}

Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) {
    if (!_texture) return nullptr;
    auto* s = new Scale9Sprite();
    if (!s->initWithTexture(_texture.get(), _rect, _rotated, capInsets)) {
        delete s;
        return nullptr;
    }
    s->_frame = _frame;
    // Has to follow the init, which sets the picture's own size.
    s->setContentSize(_contentSize);
    // The real colour, not the displayed one: a tint from this node's parents would otherwise
    // count twice once the copy sits under the same parent.
    s->setColor(_realColor);
    s->setOpacity(_realOpacity);
    return autoreleased(s);
}

// Sprites from an earlier cut are reused with the new texture and rectangles, so children do not
// pile up under _sliceRoot. Positions and scales are left as they were until layoutSlices runs.
void Scale9Sprite::buildSlices() {
    const float W = _rect.size.width, H = _rect.size.height;
    // The centre slice, kept inside the picture.
    Rect c = _capInsets;
    // A rectangle with an origin but no size is not the default; it cuts at that point with an
    // empty centre. For a 30 by 30 picture the default is (10, 10, 10, 10).
    if (c.size.width <= 0 && c.size.height <= 0 && c.origin.x == 0 && c.origin.y == 0)
        c = Rect(W / 3, H / 3, W / 3, H / 3);
    // The far edge is clamped between the near edge and the picture's end, so no slice gets a
    // negative size. With W = 30, an origin of 25 and a width of 10 give x0 = 25 and x1 = 30,
    // hence columns of 25, 5 and 0.
    float x0 = std::clamp(c.origin.x, 0.f, W), y0 = std::clamp(c.origin.y, 0.f, H);
    float x1 = std::clamp(c.origin.x + std::max(c.size.width, 0.f), x0, W);
    float y1 = std::clamp(c.origin.y + std::max(c.size.height, 0.f), y0, H);
    _colW[0] = x0; _colW[1] = x1 - x0; _colW[2] = W - x1;
    _rowH[0] = y0; _rowH[1] = y1 - y0; _rowH[2] = H - y1;

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            int i = row * 3 + col;
            float sx = col == 0 ? 0 : col == 1 ? x0 : x1;
            float sy = row == 0 ? 0 : row == 1 ? y0 : y1;
            float sw = _colW[col], sh = _rowH[row];
            // Picture space (y down) to the texture: a rotated frame runs its
            // width down the texture and its top at the right.
            Rect tr = _rotated ? Rect(_rect.origin.x + H - sy - sh, _rect.origin.y + sx, sw, sh)
                               : Rect(_rect.origin.x + sx, _rect.origin.y + sy, sw, sh);
            if (!_slices[i]) {
                _slices[i] = Sprite::createWithTexture(_texture.get(), tr);
                if (!_slices[i]) continue;
                // Bottom-left anchor, so layoutSlices can place a slice by its lower left corner
                // and scale it up and to the right.
                _slices[i]->setAnchorPoint(Point(0, 0));
                _sliceRoot->addChild(_slices[i].get());
            } else {
                _slices[i]->setTexture(_texture.get());
            }
            // Needed for new sprites too, as createWithTexture was not told about the rotation.
            // The size stays the upright one, sw by sh.
            _slices[i]->setTextureRect(tr, _rotated, tr.size);
            if (_hasBlend) _slices[i]->setBlendFunc(_blend);
        }
    }
    // The texture decides whether colours are premultiplied.
    _opacityModifyRGB = _slices[0] ? _slices[0]->isOpacityModifyRGB() : _opacityModifyRGB;
    // New slice sprites start white; give them this node's displayed colour.
    _sliceRoot->updateDisplayedColor(_displayedColor);
    _sliceRoot->updateDisplayedOpacity(_displayedOpacity);
}

void Scale9Sprite::layoutSlices() {
    // No centre slice means nothing has been cut yet; the node can still be sized before it has a
    // picture.
    if (!_slices[kCentre]) return;
    // Target widths and heights; caps shrink together when there is no room.
    float w[3], h[3];
    // Splits a length into cap, middle and cap. For a source of 10, 10, 10, a total of 100 gives
    // 10, 80, 10, while a total of 10 gives k = 0.5 and so 5, 0, 5. A negative total counts as
    // zero.
    auto fit = [](float total, const float src[3], float out[3]) {
        float caps = src[0] + src[2];
        if (total >= caps) {
            out[0] = src[0];
            out[1] = total - caps;
            out[2] = src[2];
        } else {
            float k = caps > 0 ? std::max(total, 0.f) / caps : 0.f;
            out[0] = src[0] * k;
            out[1] = 0;
            out[2] = src[2] * k;
        }
    };
    fit(_contentSize.width, _colW, w);
    fit(_contentSize.height, _rowH, h);
    // Left and bottom edges of the cells. Heights of 10, 30 and 10 give ys of 40, 10 and 0.
    const float xs[3] = {0, w[0], w[0] + w[1]};
    // Rows are top, middle, bottom; node y runs upwards.
    const float ys[3] = {h[2] + h[1], h[2], 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Sprite* s = _slices[row * 3 + col].get();
            if (!s) continue;
            // The source sizes are tested as well because the scales below divide by them. An
            // empty source column stays hidden even if there is room for it.
            bool visible = _colW[col] > 0 && _rowH[row] > 0 && w[col] > 0 && h[row] > 0;
            s->setVisible(visible);
            if (!visible) continue;
            s->setPosition(Point(xs[col], ys[row]));
            s->setScaleX(w[col] / _colW[col]);
            s->setScaleY(h[row] / _rowH[row]);
        }
    }
}

void Scale9Sprite::setContentSize(const Size& size) {
    // The base stores the size first, since layoutSlices reads _contentSize.
    NodeRGBA::setContentSize(size);
    _preferredSize = size;
    layoutSlices();
}

void Scale9Sprite::setPreferredSize(const Size& s) { setContentSize(s); }

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    // Without a picture the insets are only stored, and initWithTexture later replaces them with
    // its own argument.
    if (!_texture) return;
    buildSlices();
    layoutSlices();
}

float Scale9Sprite::getInsetLeft() const { return _capInsets.origin.x; }
float Scale9Sprite::getInsetTop() const { return _capInsets.origin.y; }
// Worked out from the insets as stored, not from the clamped cut in _colW.
float Scale9Sprite::getInsetRight() const {
    return _originalSize.width - _capInsets.origin.x - _capInsets.size.width;
}
float Scale9Sprite::getInsetBottom() const {
    return _originalSize.height - _capInsets.origin.y - _capInsets.size.height;
}

void Scale9Sprite::setInsetLeft(float v) {
    // Read before the change so the right edge stays put. With a width of 30 and insets of 10 on
    // both sides, v = 5 makes the centre 30 - 5 - 10 = 15 wide.
    float right = getInsetRight();
    setCapInsets(Rect(v, _capInsets.origin.y, _originalSize.width - v - right, _capInsets.size.height));
}
void Scale9Sprite::setInsetTop(float v) {
    float bottom = getInsetBottom();
    setCapInsets(Rect(_capInsets.origin.x, v, _capInsets.size.width, _originalSize.height - v - bottom));
}
// The left edge stays and only the centre's width changes.
void Scale9Sprite::setInsetRight(float v) {
    setCapInsets(Rect(_capInsets.origin.x, _capInsets.origin.y, _originalSize.width - _capInsets.origin.x - v,
                      _capInsets.size.height));
}
void Scale9Sprite::setInsetBottom(float v) {
    setCapInsets(Rect(_capInsets.origin.x, _capInsets.origin.y, _capInsets.size.width,
                      _originalSize.height - _capInsets.origin.y - v));
}

// The slices always show this node's colour; the cascade flags only decide
// whether other children follow it.
void Scale9Sprite::setColor(const Color3B& color) {
    NodeRGBA::setColor(color);
    // With the cascade on, the base call reaches _sliceRoot as an ordinary child; this covers the
    // case where it is off.
    if (!_cascadeColorEnabled && _sliceRoot) _sliceRoot->updateDisplayedColor(_displayedColor);
}
void Scale9Sprite::setOpacity(uint8_t opacity) {
    NodeRGBA::setOpacity(opacity);
    if (!_cascadeOpacityEnabled && _sliceRoot) _sliceRoot->updateDisplayedOpacity(_displayedOpacity);
}
void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    NodeRGBA::updateDisplayedColor(parentColor);
    // A colour coming down from the parent does not pass through setColor, so the same step is
    // needed here.
    if (!_cascadeColorEnabled && _sliceRoot) _sliceRoot->updateDisplayedColor(_displayedColor);
}
void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    NodeRGBA::updateDisplayedOpacity(parentOpacity);
    if (!_cascadeOpacityEnabled && _sliceRoot) _sliceRoot->updateDisplayedOpacity(_displayedOpacity);
}

// Holds until the next cut, when buildSlices reads the flag back from the first slice.
void Scale9Sprite::setOpacityModifyRGB(bool modify) {
    _opacityModifyRGB = modify;
    for (auto& s : _slices)
        if (s) s->setOpacityModifyRGB(modify);
}

void Scale9Sprite::setBlendFunc(BlendFunc blend) {
    // Makes buildSlices give the blend to slices it creates or reuses later.
    _hasBlend = true;
    _blend = blend;
    for (auto& s : _slices)
        if (s) s->setBlendFunc(blend);
}

// Before there are slices, the stored value is the answer.
BlendFunc Scale9Sprite::getBlendFunc() const { return _slices[0] ? _slices[0]->getBlendFunc() : _blend; }

} // namespace engine
