/*
 * Wraps the script engine for classes that own handlers. A call takes two steps: push the
 * arguments in order, then run() with their count. The engine is looked up each time, and without
 * one the functions do nothing or return 0.
 */
#include "app/ScriptHandlers.h"
#include "engine/script/LuaEngine.h"
#include <lua.hpp>

namespace elf {
namespace handlers {

namespace {
engine::LuaEngine* scriptEngine() { return engine::ScriptEngineManager::getInstance()->getScriptEngine(); }
} // namespace

void release(int handler) {
    if (!handler) return;
    if (engine::LuaEngine* e = scriptEngine()) e->removeScriptHandler(handler);
}

int duplicate(int handler) {
    engine::LuaEngine* e = scriptEngine();
    if (!handler || !e || !e->isLiveHandler(handler)) return 0;
    e->pushHandlerFunction(handler);
    // Makes a new reference to the function on top of the stack; the pop below then takes that
    // function off again.
    int copy = e->refFunction(-1);
    lua_pop(e->getLuaState(), 1);
    return copy;
}

int run(int handler, int numArgs) {
    engine::LuaEngine* e = scriptEngine();
    if (!e) return 0;
    int result = e->executeFunctionByHandler(handler, numArgs);
    e->clean();
    return result;
}

void pushInt(int value) {
    if (engine::LuaEngine* e = scriptEngine()) e->pushInt(value);
}

void pushString(const char* text) {
    if (engine::LuaEngine* e = scriptEngine()) e->pushString(text); // a null text arrives as nil
}

} // namespace handlers
} // namespace elf
