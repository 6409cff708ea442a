/*
 * Stores the style for a span of pieces and holds at most one script handler id, where 0 means
 * none. Registering a handler releases the one before it and the destructor releases the last, so
 * an id passed in belongs to the range from then on.
 */
#include "Extends/node/text/StyleRange.h"
#include "app/ScriptHandlers.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/script/LuaEngine.h"

namespace elf {

StyleRange* StyleRange::create() { return engine::autoreleased(new StyleRange()); }

StyleRange* StyleRange::getDefault() {
    static StyleRange* const sDefault = new StyleRange(); // its creation reference is never released
    return sDefault;
}

StyleRange::~StyleRange() { unregisterScriptHandler(); }

void StyleRange::setRange(int begin, int end) {
    if (end < begin) engine::log("StyleRange's begin must be smaller than StyleRange'send!");
    beginIndex = begin;
    endIndex = end;
}

void StyleRange::setColor(float r, float g, float b, float a) {
    red = r;
    green = g;
    blue = b;
    alpha = a;
}

void StyleRange::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    _handler = handler;
}

void StyleRange::unregisterScriptHandler() {
    // The field is cleared before the release, so code reached from the release already finds no
    // handler here.
    const int handler = _handler;
    _handler = 0;
    handlers::release(handler);
}

void StyleRange::executeScriptHandler(float x, float y) {
    if (!_handler) return;
    engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!e) return;
    engine::RefPtr<StyleRange> keep(this); // the handler may drop the last reference
    // x is pushed before y, and the 2 below tells the call how many arguments were pushed.
    e->pushFloat(x);
    e->pushFloat(y);
    handlers::run(_handler, 2);
}

} // namespace elf
