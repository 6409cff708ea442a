/*
 * Bundles a script handler and an optional action into one callable object; update() ignores its
 * time step and runs both at once, the action first.
 */
#include "app/ElfFunc.h"
#include "app/ScriptHandlers.h"

namespace elf {

ElfFunc* ElfFunc::create(int handler) {
    auto* f = new ElfFunc();
    f->registerScriptHandler(handler);
    return engine::autoreleased(f);
}

ElfFunc::~ElfFunc() {
    _callFunc = nullptr;
    unregisterScriptHandler();
}

void ElfFunc::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    _handler = handler;
}

void ElfFunc::unregisterScriptHandler() {
    int h = _handler;
    // Cleared before the release, so the object never holds a released handler.
    _handler = 0;
    handlers::release(h);
}

void ElfFunc::setCallFunc(engine::FiniteTimeAction* callFunc) { _callFunc = callFunc; }

void ElfFunc::execute() {
    // Keeps this object alive if the action or handler drops the last other reference.
    engine::RefPtr<ElfFunc> self(this);
    // The local reference protects the action should it replace _callFunc; 1.0f is an action's
    // finished state.
    if (engine::RefPtr<engine::FiniteTimeAction> action = _callFunc) action->update(1.0f);
    if (_handler) handlers::run(_handler, 0);
}

void ElfFunc::update(float dt) {
    (void)dt;
    execute();
}

} // namespace elf
