/*
 * Runs an owned script handler when a node is triggered; the node itself is not passed on.
 * Registering a handler first releases the one held, and the destructor releases the last.
 */
#include "app/TriggerScriptAdapter.h"
#include "app/ScriptHandlers.h"

namespace elf {

TriggerScriptAdapter* TriggerScriptAdapter::create() { return engine::autoreleased(new TriggerScriptAdapter()); }

TriggerScriptAdapter::~TriggerScriptAdapter() { unregisterScriptHandler(); }

void TriggerScriptAdapter::trigger(engine::Node* node) {
    (void)node;
    if (_handler) handlers::run(_handler, 0);
}

void TriggerScriptAdapter::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    _handler = handler;
}

void TriggerScriptAdapter::unregisterScriptHandler() {
    int h = _handler;
    _handler = 0;
    handlers::release(h);
}

} // namespace elf
