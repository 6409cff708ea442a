/*
 * Binds an event number to one callable and runs it on request. Each factory fills a single
 * callable slot, and executeFunc looks for the one that is set, script handler first. The object
 * owns its script handler and gives it back when destroyed; the target is a plain pointer, so it
 * must still be alive whenever a member function is called through it.
 */
#include "Common/EventCallBack.h"
#include "engine/script/LuaEngine.h"

namespace VESK {

EventCallBack* EventCallBack::createWith(uint32_t eventId, engine::Ref* target, VeskEventCallFunc0 func) {
    auto* cb = new EventCallBack();
    cb->_eventId = eventId;
    cb->_target = target;
    cb->_func0 = func;
    return engine::autoreleased(cb);
}

EventCallBack* EventCallBack::createWith(uint32_t eventId, engine::Ref* target, VeskEventCallFunc1 func) {
    auto* cb = new EventCallBack();
    cb->_eventId = eventId;
    cb->_target = target;
    cb->_func1 = func;
    return engine::autoreleased(cb);
}

EventCallBack* EventCallBack::createWithScript(uint32_t eventId, engine::Ref* target, int handler) {
    auto* cb = new EventCallBack();
    cb->_eventId = eventId;
    cb->_target = target;
    cb->_scriptHandler = handler;
    return engine::autoreleased(cb);
}

EventCallBack::~EventCallBack() {
    _target = nullptr;
    _func0 = nullptr;
    _func1 = nullptr;
    int h = _scriptHandler;
    // Cleared before the engine is called, so nothing reached from that call finds the old number
    // here.
    _scriptHandler = 0;
    if (h)
        if (engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine())
            e->removeScriptHandler(h);
}

bool EventCallBack::executeFunc(engine::Ref* data, int argument) {
    if (_scriptHandler) return executeLuaFunc(data, argument);
    if (!_target) return false;
    // The member function receives the engine::Ref pointer as void*, so it must cast back to
    // engine::Ref* before going to a derived class.
    if (_func0) return (_target->*_func0)(data);
    if (_func1) return (_target->*_func1)(data, argument);
    return false;
}

bool EventCallBack::executeLuaFunc(engine::Ref* object, int argument) {
    engine::LuaEngine* e = engine::ScriptEngineManager::getInstance()->getScriptEngine();
    if (!e) return false;
    e->pushObject(object, "CCObject");
    e->pushInt(argument);
    // The 2 must match the number of values pushed above.
    int result = e->executeFunctionByHandler(_scriptHandler, 2);
    e->clean();
    return result != 0;
}

} // namespace VESK
