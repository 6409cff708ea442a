/*
 * Draws a sprite as a partial gauge from a cached list of coloured vertices. Changing the sprite,
 * type or direction through its setter empties the list, and draw() rebuilds an empty one; a new
 * percentage rebuilds it at once. updateProgress() has the engine's timer build the shape and then
 * calls updateColor(), which writes the node's colour into the vertices.
 */
#include "Extends/node/progress/ElfProgressTimer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/scene/ProgressTimer.h"
#include <algorithm>

using namespace engine;

namespace elf {

ElfProgressTimer* ElfProgressTimer::create(Sprite* sprite) {
    auto* n = new ElfProgressTimer();
    if (n->init() && n->initWithSprite(sprite)) return autoreleased(n);
    delete n;
    return nullptr;
}

ElfProgressTimer::~ElfProgressTimer() = default;

bool ElfProgressTimer::initWithSprite(Sprite* sprite) {
    _percentage = 0;
    _vertices.clear();
    _midpoint = Point(0.5f, 0.5f);
    _barChangeRate = Point(1, 1);
    _reverseProgress = false;
    _type = kTypeRadial;
    ElfNode::setAnchorPoint(Point(0.5f, 0.5f));
    // Dropped first so that setSprite() does not take its early return when given the same sprite,
    // and reads the content size again.
    _sprite = nullptr;
    setSprite(sprite);
    ElfNode::setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

void ElfProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite.get()) return;
    _sprite = sprite;
    if (sprite) setContentSize(sprite->getContentSize());
    freeVertices();
}

void ElfProgressTimer::setType(int type) {
    if (type == _type) return;
    freeVertices();
    _type = type;
}

void ElfProgressTimer::setReverseProgress(bool reverse) {
    if (reverse == _reverseProgress) return;
    freeVertices();
    _reverseProgress = reverse;
}

void ElfProgressTimer::setPercentage(float percentage) {
    // Compares the raw argument with the stored, limited value: after 150 is stored as 100,
    // another 150 passes this test and rebuilds the same shape, while 100 returns here.
    if (percentage == _percentage) return;
    if (!(percentage > 0)) percentage = 0; // NaN too
    if (percentage > 100) percentage = 100;
    _percentage = percentage;
    updateProgress();
}

void ElfProgressTimer::setMidpoint(const Point& p) {
    // A NaN component ends up as 0, because the comparison inside std::max fails and yields its
    // first argument.
    _midpoint = Point(std::min(1.0f, std::max(0.0f, p.x)), std::min(1.0f, std::max(0.0f, p.y)));
}

void ElfProgressTimer::setBarChangeRate(const Point& r) {
    _barChangeRate = Point(std::min(1.0f, std::max(0.0f, r.x)), std::min(1.0f, std::max(0.0f, r.y)));
}

void ElfProgressTimer::setAnchorPoint(const Point& anchor) { ElfNode::setAnchorPoint(anchor); }

void ElfProgressTimer::setColor(const Color3B& color) {
    ElfNode::setColor(color);
    // The colour lives in the vertices, so it has to be written into them again.
    updateColor();
}
const Color3B& ElfProgressTimer::getColor() { return ElfNode::getColor(); }
void ElfProgressTimer::setOpacity(uint8_t opacity) {
    ElfNode::setOpacity(opacity);
    updateColor();
}
uint8_t ElfProgressTimer::getOpacity() { return ElfNode::getOpacity(); }
void ElfProgressTimer::setOpacityModifyRGB(bool modify) { ElfNode::setOpacityModifyRGB(modify); }
bool ElfProgressTimer::isOpacityModifyRGB() { return ElfNode::isOpacityModifyRGB(); }

// Without a sprite there is nothing to measure. An unknown type leaves the list as it is, which is
// empty after setType(), so draw() shows nothing.
void ElfProgressTimer::updateProgress() {
    if (!_sprite) return;
    if (_type == kTypeRadial)
        ProgressTimer::buildRadialVertices(_sprite.get(), _percentage, _midpoint, _reverseProgress, _vertices);
    else if (_type == kTypeBar)
        ProgressTimer::buildBarVertices(_sprite.get(), _percentage, _midpoint, _barChangeRate, _reverseProgress,
                                        _vertices);
    else
        return;
    updateColor();
}

void ElfProgressTimer::updateColor() {
    if (!_sprite) {
        ElfNode::updateColor();
        return;
    }
    // Tinting multiplies and shifts right by 8, so the results stay within a byte: 255 under a
    // parent value of 128 gives 32640 >> 8 = 127. Opacity is scaled the same way.
    if (!_vertices.empty()) {
        const Color3B& own = getDisplayedColor();
        int r = own.r, g = own.g, b = own.b, a = getDisplayedOpacity();
        // A framework parent's image colour tints the gauge once more.
        if (auto* parent = dynamic_cast<ElfNode*>(getParent())) {
            const Color3B& pc = parent->getColor();
            r = (r * pc.r) >> 8;
            g = (g * pc.g) >> 8;
            b = (b * pc.b) >> 8;
            a = (a * parent->getOpacity()) >> 8;
        }
        const Color4B c{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
        for (V2F_C4B_T2F& v : _vertices) v.colors = c;
    }
    ElfNode::updateColor();
}

void ElfProgressTimer::draw() {
    if (!_sprite) return;
    // Picks up changes whose setters merely emptied the list; it may still be empty afterwards.
    if (_vertices.empty()) updateProgress();
    if (_vertices.empty()) return;
    ProgressTimer::drawVertices(_sprite.get(), getShaderProgram(), _vertices,
                                _type == kTypeBar ? ProgressTimer::kTypeBar : ProgressTimer::kTypeRadial,
                                _reverseProgress);
}

} // namespace elf
