/*
 * Runs an inner interval action on reshaped time: each update maps t through the interpolator, if
 * there is one, and hands the result to the inner action. Copying and reversing build a new
 * wrapper around a copied or reversed inner action and share the same interpolator pointer.
 */
#include "Extends/action/ElfInterAction.h"

using namespace engine;

namespace elf {

ElfInterAction* ElfInterAction::create(ActionInterval* action, const Interpolator* interpolator) {
    auto* a = new ElfInterAction();
    if (!a->initWithAction(action)) {
        delete a;
        return nullptr;
    }
    a->initInterpolator(interpolator);
    return autoreleased(a);
}

ElfInterAction::ElfInterAction() = default;
ElfInterAction::~ElfInterAction() = default;

bool ElfInterAction::initInterpolator(const Interpolator* interpolator) {
    _interpolator = interpolator;
    return true;
}

ElfInterAction* ElfInterAction::copy() {
    ActionInterval* inner = _inner ? _inner->copy() : nullptr;
    return inner ? create(inner, _interpolator) : nullptr;
}

// The curve itself is not mirrored: the reversed inner action still gets its time through the same
// interpolator, so a slow start stays a slow start.
ActionInterval* ElfInterAction::reverse() {
    ActionInterval* inner = _inner ? _inner->reverse() : nullptr;
    return inner ? create(inner, _interpolator) : nullptr;
}

// A script's bare `new` has no inner action: it runs as an empty interval.
void ElfInterAction::startWithTarget(Node* target) {
    if (_inner) ActionEase::startWithTarget(target);
    else ActionInterval::startWithTarget(target);
}

void ElfInterAction::stop() {
    if (_inner) ActionEase::stop();
    else ActionInterval::stop();
}

void ElfInterAction::update(float t) {
    if (!_inner) return;
    if (_interpolator) t = _interpolator->getInterpolation(t);
    _inner->update(t);
}

} // namespace elf
