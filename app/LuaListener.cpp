/*
 * Holds one script handler and runs it without arguments. The object owns it: setting another,
 * resetting or destroying the listener releases it.
 */
#include "app/LuaListener.h"
#include "app/ScriptHandlers.h"

namespace elf {

LuaListener* LuaListener::create(int handler) {
    auto* l = new LuaListener();
    l->setListener(handler);
    return engine::autoreleased(l);
}

LuaListener::~LuaListener() { resetListener(); }

void LuaListener::setListener(int handler) {
    resetListener();
    if (handler) _handler = handler;
}

void LuaListener::resetListener() {
    int h = _handler;
    _handler = 0;
    handlers::release(h);
}

void LuaListener::trigger() {
    if (_handler) handlers::run(_handler, 0);
}

} // namespace elf
