/*
 * Interpolates a progress timer's percentage linearly from the value it holds at start to a fixed
 * goal. Starting must come before updating, since it captures both the timer and the first
 * percentage; after a stop, updates do nothing.
 */
#include "Extends/action/ElfProgressTo.h"
#include "Extends/node/progress/ElfProgressTimer.h"
#include <cmath>

using namespace engine;

namespace elf {

ElfProgressTo* ElfProgressTo::create(float duration, float toPercentage) {
    auto* a = new ElfProgressTo();
    if (a->initWithDuration(duration, toPercentage)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool ElfProgressTo::initWithDuration(float duration, float toPercentage) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = toPercentage;
    return true;
}

ElfProgressTo* ElfProgressTo::copy() { return create(_duration, _to); }

void ElfProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Anything but a progress timer is left alone.
    _timer = dynamic_cast<ElfProgressTimer*>(target);
    if (_timer) _from = _timer->getPercentage();
}

void ElfProgressTo::stop() {
    _timer = nullptr;
    ActionInterval::stop();
}

void ElfProgressTo::update(float t) {
    if (!_timer) return;
    float p = _from + (_to - _from) * t;
    // From 50 to 250, t = 0.25 gives 100 and is kept, while t = 0.5 gives 150 and is set as 50.
    if (p > 100) p = static_cast<float>(std::fmod(static_cast<double>(p), 100.0));
    _timer->setPercentage(p);
}

} // namespace elf
