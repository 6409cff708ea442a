/*
 * Wraps an engine DelayTime and runs a listener when the delay is stopped. Timing is left to the
 * inner action, to which start, step, update and stop are forwarded. The duration is held twice,
 * in the wrapper and in the inner delay, and both are set together.
 */
#include "Extends/action/ElfDelay.h"
#include "app/ScriptHandlers.h"
#include "engine/base/Assert.h"

using namespace engine;

namespace elf {

ElfDelay* ElfDelay::create(float duration) {
    auto* d = new ElfDelay(duration);
    // A constructor cannot return failure, so the inner delay is checked here instead.
    if (d->_inner) return autoreleased(d);
    delete d;
    return nullptr;
}

ElfDelay::ElfDelay(float duration) : _listener(ElfFunc::create(0)), _inner(DelayTime::create(duration)) {
    if (!_inner) ENGINE_ASSERT(false, "delegate action must not be NULL");
    else _duration = _inner->getDuration();
}

ElfDelay::~ElfDelay() = default;

void ElfDelay::setListener(int scriptHandler) { _listener->registerScriptHandler(scriptHandler); }

void ElfDelay::setListenerFunc(FiniteTimeAction* callFunc) { _listener->setCallFunc(callFunc); }

ElfDelay* ElfDelay::clone() {
    ElfDelay* d = create(getDuration());
    // Only the script handler is passed on, as a duplicate; a native call-function has to be set
    // on the clone again.
    if (d) d->setListener(handlers::duplicate(_listener->getScriptHandler()));
    return d;
}

float ElfDelay::getDuration() const { return _inner->getDuration(); }
float ElfDelay::getElapsed() const { return _inner->getElapsed(); }

void ElfDelay::setDuration(float duration) {
    // The comparison is false for NaN, so NaN and -2 both become 0.
    if (!(duration > 0)) duration = 0; // as the engine's own initialisation (NaN too)
    _inner->setDuration(duration);
    FiniteTimeAction::setDuration(duration);
}

bool ElfDelay::isDone() { return _inner->isDone(); }

void ElfDelay::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ElfDelay::step(float dt) { _inner->step(dt); }
void ElfDelay::update(float t) { _inner->update(t); }

void ElfDelay::stop() {
    // The listener may release the last outside reference; without this one the lines after
    // execute could use a deleted object.
    RefPtr<ElfDelay> self(this);
    RefPtr<ElfFunc> listener = _listener;
    listener->execute();
    _inner->stop();
    FiniteTimeAction::stop();
}

} // namespace elf
