/*
 * Animates opacity, colour and visibility. Each update computes the value for t from fixed ends or
 * from a state saved at the start, not from the previous frame, so rounding does not build up.
 * Actions that depend on the node's present look read it in startWithTarget, which must therefore
 * run before update. Fades and tints look up the colour interface on every call and do nothing
 * when the node lacks it.
 */
#include "engine/actions/ActionAppearance.h"
#include "engine/scene/Node.h"
#include <cmath>

namespace engine {

static RGBAProtocol* rgbaOf(Node* n) { return dynamic_cast<RGBAProtocol*>(n); }

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    a->initWithDuration(d);
    return autoreleased(a);
}

void FadeIn::update(float t) {
    // The range is always 0 to 255, whatever opacity the node had before; the cast cuts off
    // fractions, so t = 0.5 gives 127.
    if (auto* p = rgbaOf(_target)) p->setOpacity(uint8_t(255 * t));
}

ActionInterval* FadeIn::reverse() { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->initWithDuration(d);
    return autoreleased(a);
}

void FadeOut::update(float t) {
    if (auto* p = rgbaOf(_target)) p->setOpacity(uint8_t(255 * (1 - t)));
}

ActionInterval* FadeOut::reverse() { return FadeIn::create(_duration); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration, opacity);
    return autoreleased(a);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = rgbaOf(target)) _fromOpacity = p->getOpacity();
}

void FadeTo::update(float t) {
    // From 200 to 100, t = 0.25 gives 175.
    if (auto* p = rgbaOf(_target)) p->setOpacity(uint8_t(_fromOpacity + (float(_toOpacity) - _fromOpacity) * t));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* a = new TintTo();
    a->initWithDuration(duration, red, green, blue);
    return autoreleased(a);
}

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = rgbaOf(target)) _from = p->getColor();
}

void TintTo::update(float t) {
    auto* p = rgbaOf(_target);
    if (!p) return;
    // Each component moves by its own distance, so all three arrive together at t = 1.
    auto mix = [t](uint8_t from, uint8_t to) { return uint8_t(from + (float(to) - from) * t); };
    p->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* a = new TintBy();
    a->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    return autoreleased(a);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    ActionInterval::initWithDuration(duration);
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = rgbaOf(target)) {
        // Kept in 16 bits so that the signed deltas can be added before the result is cut to a
        // byte.
        Color3B c = p->getColor();
        _fromR = c.r;
        _fromG = c.g;
        _fromB = c.b;
    }
}

void TintBy::update(float t) {
    auto* p = rgbaOf(_target);
    if (!p) return;
    // Components wrap like the bytes they are.
    auto add = [t](int16_t from, int16_t delta) { return uint8_t(int(from + delta * t)); };
    // A component of 200 with delta 100 is 250 at t = 0.5, and at t = 1 the sum 300 wraps to 44.
    p->setColor(Color3B(add(_fromR, _deltaR), add(_fromG, _deltaG), add(_fromB, _deltaB)));
}

ActionInterval* TintBy::reverse() {
    // Only the deltas are negated; the reverse starts from whatever colour the node has when it is
    // started.
    return create(_duration, int16_t(-_deltaR), int16_t(-_deltaG), int16_t(-_deltaB));
}

Blink* Blink::create(float duration, unsigned int times) {
    auto* a = new Blink();
    a->initWithDuration(duration, times);
    return autoreleased(a);
}

bool Blink::initWithDuration(float duration, unsigned int times) {
    ActionInterval::initWithDuration(duration);
    _times = times;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalState = target->isVisible();
}

void Blink::stop() {
    // Puts back the saved visibility even when the blink is cut short halfway. It must precede the
    // base stop, because Action::stop clears the target.
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // Zero times would divide by zero below, and a finished blink leaves the visibility to stop.
    if (!_target || _times == 0 || isDone()) return;
    float slice = 1.0f / float(_times);
    // Each blink is hidden for its first half and visible for the second. With 2 times the slice
    // is 0.5: t = 0.3 leaves 0.3, above 0.25, so visible; t = 0.6 leaves 0.1, so hidden.
    float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2);
}

} // namespace engine
