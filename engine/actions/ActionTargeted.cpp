/*
 * Runs an action on a node fixed in advance, whichever node runs the wrapper. The wrapper takes
 * its duration from the inner action and hands start, progress and stop on to it.
 */
#include "engine/actions/ActionTargeted.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    auto* a = new TargetedAction();
    if (a->initWithTarget(target, action)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return false;
    _forcedTarget = target;
    _action = action;
    return initWithDuration(action->getDuration());
}

TargetedAction::~TargetedAction() = default;

TargetedAction* TargetedAction::copy() {
    // The inner action is copied as well, because it keeps running state of its own; the node is
    // shared.
    auto* inner = static_cast<FiniteTimeAction*>(_action->copy());
    return inner ? create(_forcedTarget.get(), inner) : nullptr;
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _action->startWithTarget(_forcedTarget.get());
}

void TargetedAction::stop() {
    _action->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) { _action->update(t); }

} // namespace engine
