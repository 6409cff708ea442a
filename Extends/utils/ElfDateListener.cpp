/*
 * Holds one script function handle on a clock value, with zero meaning none. Registering goes
 * through unregisterScriptHandler first, and so does the destructor, so a replaced or abandoned
 * handle is handed back to the script side.
 */
#include "Extends/utils/ElfDateListener.h"
#include "app/ScriptHandlers.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace elf {

ElfDateListener* ElfDateListener::create(int handler) {
    auto* listener = new ElfDateListener();
    listener->setHourMinuteSecond(0, 0, 0);
    listener->setTimeFormat(HourMinuteSecond);
    if (handler) listener->registerScriptHandler(handler);
    return engine::autoreleased(listener);
}

ElfDateListener::~ElfDateListener() { unregisterScriptHandler(); }

void ElfDateListener::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    _handler = handler;
    engine::log("[LUA] Add ElfFunc handler: %d", handler);
}

void ElfDateListener::unregisterScriptHandler() {
    if (!_handler) return;
    // The field is zeroed before the release, so a nested call made meanwhile finds no handle and
    // returns.
    const int handler = _handler;
    _handler = 0;
    engine::log("[LUA] Remove ElfFunc handler: %d", handler);
    handlers::release(handler);
}

void ElfDateListener::executeScriptHandler() {
    if (!_handler) return;
    engine::RefPtr<ElfDateListener> keep(this); // the function may drop the last reference
    handlers::run(_handler, 0);
}

} // namespace elf
