/*
 * Holds the target bookkeeping shared by actions, and Speed, which runs another action on a scaled
 * clock. Speed forwards start, step and stop to its inner action and is done when that action is
 * done, so it keeps no elapsed time of its own.
 */
#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

// The original target stays readable after the stop; only the current one is cleared.
void Action::stop() { _target = nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() {
    log("FiniteTimeAction: this action has no reverse");
    return nullptr;
}

// ------------------------------------------------------------------ Speed

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* s = new Speed();
    if (s->initWithAction(action, speed)) return autoreleased(s);
    delete s;
    return nullptr;
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) {
        ENGINE_ASSERT(false, "Speed needs an action");
        return false;
    }
    _innerAction = action;
    _speed = speed;
    return true;
}

Speed::~Speed() = default;

ActionInterval* Speed::getInnerAction() const { return _innerAction.get(); }

void Speed::setInnerAction(ActionInterval* action) {
    // Null is ignored, since the other methods use the inner action without a check.
    if (action) _innerAction = action;
}

Speed* Speed::copy() {
    ActionInterval* inner = _innerAction->copy();
    return inner ? Speed::create(inner, _speed) : nullptr;
}

Speed* Speed::reverse() {
    ActionInterval* inner = _innerAction->reverse();
    return inner ? Speed::create(inner, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Speed::stop() {
    _innerAction->stop();
    Action::stop();
}

// At speed 2 a frame of 0.1 s moves the inner action on by 0.2 s.
void Speed::step(float dt) { _innerAction->step(dt * _speed); }

bool Speed::isDone() { return _innerAction->isDone(); }

} // namespace engine
