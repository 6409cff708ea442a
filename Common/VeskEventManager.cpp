/*
 * Delivers numbered events to one script handler and a list of listeners. Both eventInput forms go
 * through dispatch, which calls the script, then the listener added last, then the rest from the
 * oldest up until one returns true. The script's result is not used, so it cannot stop an event
 * from reaching the listeners.
 */
#include "Common/VeskEventManager.h"
#include "engine/script/LuaEngine.h"
#include <vector>

namespace VESK {

namespace {
engine::LuaEngine* scriptEngine() { return engine::ScriptEngineManager::getInstance()->getScriptEngine(); }
} // namespace

VeskEventManager* VeskEventManager::getInstance() {
    static VeskEventManager* instance = new VeskEventManager(); // never destroyed
    return instance;
}

VeskEventManager::VeskEventManager() : _listeners(engine::Array::create()) {}

VeskEventManager::~VeskEventManager() { unregisterScriptHandler(); }

void VeskEventManager::addEventListener(IVeskEventListener* listener) {
    if (listener) _listeners->addObject(listener);
}

void VeskEventManager::removeEventListener(IVeskEventListener* listener) {
    // One call takes out one entry, so a listener added twice is still on the list afterwards.
    if (listener && _listeners->containsObject(listener)) _listeners->removeObject(listener);
}

void VeskEventManager::registerScriptHandler(int handler) {
    // Without this check the current handler would be released and its number stored again.
    if (handler == _scriptHandler) return;
    unregisterScriptHandler();
    _scriptHandler = handler;
}

void VeskEventManager::unregisterScriptHandler() {
    int h = _scriptHandler;
    // Cleared before the release, so a second call releases nothing.
    _scriptHandler = 0;
    if (h)
        if (engine::LuaEngine* e = scriptEngine()) e->removeScriptHandler(h);
}

void VeskEventManager::notifyScript(uint32_t eventId, engine::Ref* object, int argument) {
    if (!_scriptHandler) return;
    engine::LuaEngine* e = scriptEngine();
    if (!e) return;
    e->pushInt(static_cast<int>(eventId));
    e->pushObject(object, "CCObject");
    e->pushInt(argument);
    // The 3 must match the number of values pushed above: event number, object, argument.
    e->executeFunctionByHandler(_scriptHandler, 3);
    e->clean();
}

// Asks the newest listener alone, leaving out the script handler and the older listeners; an empty
// list counts as not handled.
bool VeskEventManager::topListener(uint32_t eventId, engine::Ref* object, int argument) {
    if (_listeners->count() == 0) return false;
    engine::RefPtr<engine::Ref> top(_listeners->lastObject());
    return static_cast<IVeskEventListener*>(top.get())->event(eventId, object, argument);
}

void VeskEventManager::dispatch(uint32_t eventId, engine::Ref* object, int argument, bool withArgument) {
    notifyScript(eventId, object, argument);
    if (_listeners->count() == 0) return;
    // Held because the listener may resign, and so leave the array, while it handles the event.
    engine::RefPtr<engine::Ref> top(_listeners->lastObject());
    auto* last = static_cast<IVeskEventListener*>(top.get());
    // The flag preserves the form the sender used: an event without an argument reaches the
    // two-parameter overload, although the script was given 0.
    if (withArgument ? last->event(eventId, object, argument) : last->event(eventId, object)) return;
    // A copy: handlers may activate or resign listeners while we walk.
    std::vector<engine::RefPtr<engine::Ref>> others(_listeners->data().begin(), _listeners->data().end());
    // The last entry is left out because it has had its turn: with an unchanged list A, B, C, C
    // has refused and the walk tries A, then B.
    for (size_t i = 0; i + 1 < others.size(); ++i) {
        auto* l = static_cast<IVeskEventListener*>(others[i].get());
        if (withArgument ? l->event(eventId, object, argument) : l->event(eventId, object)) return;
    }
}

void VeskEventManager::eventInput(uint32_t eventId, engine::Ref* object, int argument) {
    dispatch(eventId, object, argument, true);
}

void VeskEventManager::eventInput(uint32_t eventId, engine::Ref* object) { dispatch(eventId, object, 0, false); }

} // namespace VESK
