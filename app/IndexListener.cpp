/*
 * Reports an index to a native member function, then to a script handler it owns. Registering a
 * handler releases the previous one, and the destructor releases the last.
 */
#include "app/IndexListener.h"
#include "app/ScriptHandlers.h"

namespace elf {

IndexListener* IndexListener::create() { return engine::autoreleased(new IndexListener()); }

IndexListener::~IndexListener() { unregisterScriptHandler(); }

void IndexListener::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    _handler = handler;
}

void IndexListener::unregisterScriptHandler() {
    int h = _handler;
    _handler = 0;
    handlers::release(h);
}

void IndexListener::setListener(int handler) { registerScriptHandler(handler); }

void IndexListener::setListenerFunc(engine::Ref* target, SEL_IndexListener func) {
    _target = target;
    _func = func;
}

void IndexListener::trigger(int index) {
    // Taken before the native call, so nothing of this object is read once the member function has
    // run.
    int handler = _handler;
    if (_target && _func) (_target->*_func)(index);
    if (handler) {
        handlers::pushInt(index);
        handlers::run(handler, 1);
    }
}

} // namespace elf
