/*
 * Sends index changes to one owned script handler that serves both phases. With a handler
 * registered, a notification goes through executeFunction(), which pushes three numbers and runs
 * it. Registering again or destroying the object releases the handler held.
 */
#include "app/OnStayIndexChangeScriptAdapter.h"
#include "app/ScriptHandlers.h"

namespace elf {

OnStayIndexChangeScriptAdapter* OnStayIndexChangeScriptAdapter::create() {
    return engine::autoreleased(new OnStayIndexChangeScriptAdapter());
}

OnStayIndexChangeScriptAdapter::~OnStayIndexChangeScriptAdapter() { unregisterScriptHandler(); }

void OnStayIndexChangeScriptAdapter::onChangeStart(int from, int to) {
    if (_handler) executeFunction(_handler, 0, from, to);
}

void OnStayIndexChangeScriptAdapter::onChangeFinished(int from, int to) {
    if (_handler) executeFunction(_handler, 1, from, to);
}

void OnStayIndexChangeScriptAdapter::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    _handler = handler;
}

void OnStayIndexChangeScriptAdapter::unregisterScriptHandler() {
    int h = _handler;
    _handler = 0;
    handlers::release(h);
}

void OnStayIndexChangeScriptAdapter::executeFunction(int handler, int phase, int from, int to) {
    // Push order is argument order: the start of a move from 2 to 3 arrives as (0, 2, 3). The
    // count given to run() must match the pushes.
    handlers::pushInt(phase);
    handlers::pushInt(from);
    handlers::pushInt(to);
    handlers::run(handler, 3);
}

} // namespace elf
