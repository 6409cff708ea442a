/*
 * Forwards the running of an action to a wrapped delegate and adds a callback when it stops. The
 * delegate decides when the wrapper is done, while stop runs the listener and then passes the stop
 * on. Starting, stepping and updating tolerate a missing delegate.
 */
#include "Extends/action/ElfAction.h"
#include "app/ScriptHandlers.h"
#include "engine/base/Assert.h"

using namespace engine;

namespace elf {

ElfAction* ElfAction::create(Action* action) {
    auto* a = new ElfAction();
    if (a->initWithAction(action)) return autoreleased(a);
    delete a;
    return nullptr;
}

// The listener object exists from construction, so setListener, clone and stop use it without a
// null check.
ElfAction::ElfAction() : _listener(ElfFunc::create(0)) {}
ElfAction::~ElfAction() = default;

bool ElfAction::initWithAction(Action* action) {
    if (!action) {
        ENGINE_ASSERT(false, "delegate action must not be NULL");
        return false;
    }
    _delegate = action;
    return true;
}

void ElfAction::setListener(int scriptHandler) { _listener->registerScriptHandler(scriptHandler); }

void ElfAction::setListenerFunc(FiniteTimeAction* callFunc) { _listener->setCallFunc(callFunc); }

ElfAction* ElfAction::clone() {
    if (!_delegate) return nullptr;
    Action* inner = _delegate->copy();
    ElfAction* a = inner ? create(inner) : nullptr;
    // The handler is duplicated because each wrapper owns its own; the copy and the original must
    // not share one.
    if (a) a->setListener(handlers::duplicate(_listener->getScriptHandler()));
    return a;
}

// A wrapper made without an action (a script's `new`) is done at once.
bool ElfAction::isDone() { return _delegate ? _delegate->isDone() : true; }

void ElfAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_delegate) _delegate->startWithTarget(target);
}

void ElfAction::step(float dt) {
    if (_delegate) _delegate->step(dt);
}

void ElfAction::update(float t) {
    if (_delegate) _delegate->update(t);
}

void ElfAction::stop() {
    // The listener may drop the last outside reference to this action.
    RefPtr<ElfAction> self(this);
    RefPtr<ElfFunc> listener = _listener;
    // Runs before the delegate and the base are stopped, and self keeps both calls below valid
    // whatever the listener releases.
    listener->execute();
    if (_delegate) _delegate->stop();
    Action::stop();
}

} // namespace elf
