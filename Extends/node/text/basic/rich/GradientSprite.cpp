/*
 * Colours a sprite with a linear gradient by giving each corner of its quad its own colour. The
 * setters store the end colour, the two opacities, the vector or the interpolation mode and then
 * call updateColor, which computes the corners from all of them. The start colour is the sprite's
 * own displayed colour, so it is kept in the base class and not in a field here.
 */
#include "Extends/node/text/basic/rich/GradientSprite.h"
#include "engine/base/Assert.h"
#include "engine/scene/SpriteFrameCache.h"
#include <cmath>

using namespace engine;

namespace elf {

namespace {
template <class Init>
GradientSprite* make(Init init) {
    auto* s = new GradientSprite();
    if (init(s)) return autoreleased(s);
    delete s;
    return nullptr;
}
} // namespace

GradientSprite* GradientSprite::create() { return make([](GradientSprite* s) { return s->init(); }); }
GradientSprite* GradientSprite::create(const char* file) {
    return make([&](GradientSprite* s) { return s->initWithFile(file); });
}
GradientSprite* GradientSprite::create(const char* file, const Rect& rect) {
    return make([&](GradientSprite* s) { return s->initWithFile(file, rect); });
}
GradientSprite* GradientSprite::createWithTexture(Texture2D* texture) {
    return make([&](GradientSprite* s) { return s->initWithTexture(texture); });
}
GradientSprite* GradientSprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make([&](GradientSprite* s) { return s->initWithTexture(texture, rect); });
}
GradientSprite* GradientSprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make([&](GradientSprite* s) { return s->initWithSpriteFrame(frame); });
}
GradientSprite* GradientSprite::createWithSpriteFrameName(const char* name) {
    // A null name skips the cache lookup and ends in the same branch as an unknown one.
    SpriteFrame* frame = name ? SpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
    if (!frame) {
        ENGINE_ASSERT(false, (std::string("Invalid spriteFrameName: ") + (name ? name : "(null)")).c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// The base colour and all fields are set before the closing updateColor, so the corners are
// computed from the complete new gradient.
void GradientSprite::setColor(const Color4B& start, const Color4B& end, const Point& vector) {
    Sprite::setColor(Color3B(start.r, start.g, start.b));
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    _startOpacity = start.a;
    _alongVector = vector;
    updateColor();
}

void GradientSprite::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void GradientSprite::setStartOpacity(uint8_t opacity) {
    _startOpacity = opacity;
    updateColor();
}

void GradientSprite::setEndOpacity(uint8_t opacity) {
    _endOpacity = opacity;
    updateColor();
}

void GradientSprite::setVector(const Point& vector) {
    _alongVector = vector;
    updateColor();
}

void GradientSprite::setCompressedInterpolation(bool compressed) {
    _compressedInterpolation = compressed;
    updateColor();
}

void GradientSprite::setOpacityModifyRGB(bool modify) {
    if (modify == isOpacityModifyRGB()) return;
    Sprite::setOpacityModifyRGB(modify);
    updateColor();
}

// The base class runs first and sets the plain colour; the early return below leaves that in place
// when there is no direction. Otherwise the four corners are overwritten.
void GradientSprite::updateColor() {
    Sprite::updateColor();
    // A vector that is not finite would give no direction at all: it counts as none.
    const float vx = std::isfinite(_alongVector.x) ? _alongVector.x : 0;
    // y is dropped as well when x is not finite, so a half-valid vector never yields a direction.
    const float vy = std::isfinite(_alongVector.y) && std::isfinite(_alongVector.x) ? _alongVector.y : 0;
    const float h = std::sqrt(vx * vx + vy * vy);
    // Also catches finite components so large that their squares overflow to infinity.
    if (h == 0 || !std::isfinite(h)) return;
    const float c = 1.4142135f;
    float ux = vx / h, uy = vy / h;
    if (_compressedInterpolation) {
        // Stretches the direction until |ux| + |uy| is the square root of 2, so that the
        // gradient's ends fall exactly on corners. For (0, -1) the top corners get the pure start
        // colour and the bottom ones the pure end colour; without it they get t of about 0.85 and
        // 0.15.
        const float k = c / (std::fabs(ux) + std::fabs(uy));
        ux *= k;
        uy *= k;
    }
    const float o = getDisplayedOpacity() / 255.0f;
    const Color3B& dc = getDisplayedColor();
    // The displayed opacity scales both ends: an end opacity of 128 under a displayed 128 gives
    // about 64. The displayed colour enters only the start.
    const float S[4] = {dc.r / 255.0f, dc.g / 255.0f, dc.b / 255.0f, _startOpacity * o / 255.0f};
    const float E[4] = {_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, _endOpacity * o / 255.0f};
    auto corner = [&](float sx, float sy) {
        // t is the share of the start colour, 1 at the vector's tail and 0 at its head. For (1, 1)
        // the bottom left gets 1, the top right 0 and the other two corners 0.5.
        const float t = (c - sx * ux - sy * uy) / 2.828427f;
        uint8_t v[4];
        for (int i = 0; i < 4; ++i) v[i] = uint8_t((E[i] + (S[i] - E[i]) * t) * 255.0f);
        return Color4B(v[0], v[1], v[2], v[3]);
    };
    _quad.bl.colors = corner(-1, -1);
    _quad.br.colors = corner(+1, -1);
    _quad.tl.colors = corner(-1, +1);
    _quad.tr.colors = corner(+1, +1);
    // The corners changed after Sprite::updateColor had run, so a batched sprite has to be marked
    // dirty here.
    if (getBatchNode()) setDirty(true);
}

} // namespace elf
