/*
 * Connects the life cycle of a controller with a script. The step methods log their name and send
 * a state number through notify to onScript, which calls the one registered handler with that
 * number and a flag. Transitions and the enabled flag are kept in the property dictionary under
 * fixed names. Events take a separate way, through a listener that is active from construction to
 * destruction.
 */
#include "Common/VeskController/VeskController.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "Common/VeskController/VeskTransitionShell.h"
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"

namespace VESK {

namespace {
engine::LuaEngine* scriptEngine() { return engine::ScriptEngineManager::getInstance()->getScriptEngine(); }
void releaseHandler(int handler) {
    // Zero stands for "no handler" throughout, so callers may pass their field without testing it.
    if (!handler) return;
    if (engine::LuaEngine* e = scriptEngine()) e->removeScriptHandler(handler);
}
} // namespace

// Unlike VeskCCLayer::create, this does not autorelease: the caller takes charge of the new
// object's reference.
VeskController* VeskController::create() { return new VeskController(); }

VeskController::VeskController()
    : _name(engine::String::create("DefaultVeskController")), _properties(engine::Dictionary::create()) {
    _listener = VeskEventListener::createWithTarget(this);
    _listener->active();
}

VeskController::~VeskController() {
    // The event manager's list retains the listener: leave it, or events would
    // keep reaching a dead target.
    if (_listener) {
        _listener->resign();
        _listener->removeEvents();
    }
    unregisterScriptHandler();
}

void VeskController::setControllerName(const char* name) {
    _name = engine::String::create(name ? name : "");
}

void VeskController::setLayer(engine::Layer* layer) {
    // Setting the current layer again must stop here, or the cleanup below would run on a layer
    // still in use.
    if (layer == _layer.get()) return;
    // This reference keeps the old layer alive after _layer lets go of it, so that cleanup() can
    // still be called. By then getting the layer already yields the new one.
    engine::RefPtr<engine::Layer> old = _layer;
    _layer = layer;
    if (old) old->cleanup();
}

void VeskController::setInTransition(engine::FiniteTimeAction* action) {
    // A null action removes the entry, which is how a transition is switched off.
    if (action) _properties->setObject(action, "TransitionIn");
    else _properties->removeObjectForKey("TransitionIn");
}

engine::FiniteTimeAction* VeskController::getInTransition() {
    // The cast gives null for a missing entry as well as for an object that is not a finite-time
    // action.
    return dynamic_cast<engine::FiniteTimeAction*>(_properties->objectForKey("TransitionIn"));
}

void VeskController::setOutTransition(engine::FiniteTimeAction* action) {
    if (action) _properties->setObject(action, "TransitionOut");
    else _properties->removeObjectForKey("TransitionOut");
}

engine::FiniteTimeAction* VeskController::getOutTransition() {
    return dynamic_cast<engine::FiniteTimeAction*>(_properties->objectForKey("TransitionOut"));
}

void VeskController::popSelf(VeskTransitionShell* transition) {
    VeskControllerManager::getInstance()->pop(nullptr, transition);
}

void VeskController::registerScriptHandler(int handler) {
    // Without this test, registering the same handler twice would release it and then store its
    // dead number.
    if (handler == _scriptHandler) return;
    unregisterScriptHandler();
    _scriptHandler = handler;
}

void VeskController::unregisterScriptHandler() {
    int h = _scriptHandler;
    // The field is zero before the engine is called, so a nested call from there cannot release
    // the handler a second time.
    _scriptHandler = 0;
    releaseHandler(h);
}

void VeskController::registerEvent(uint32_t eventId, VeskEventCallFunc0 func) { _listener->addEvent(eventId, func); }
void VeskController::registerEvent(uint32_t eventId, VeskEventCallFunc1 func) { _listener->addEvent(eventId, func); }
void VeskController::registerEvent(uint32_t eventId, int scriptHandler) { _listener->addEvent(eventId, scriptHandler); }

// Fills a bag with the names of the running and the last controller, an empty text standing for
// none. The handler then gets this same bag, not a copy, so entries it adds or changes reach the
// caller; its return value is ignored.
CommonParamer* VeskController::getControllerTargetName() {
    VeskControllerManager* m = VeskControllerManager::getInstance();
    CommonParamer* bag = CommonParamer::create();
    VeskController* running = m->getRunningController();
    VeskController* last = m->getLastController();
    bag->addParamer("CUR", running ? running->getControllerName() : "");
    bag->addParamer("LAST", last ? last->getControllerName() : "");
    if (_scriptHandler)
        if (engine::LuaEngine* e = scriptEngine()) {
            engine::RefPtr<VeskController> self(this); // the handler may pop us
            // The bag is autoreleased, so it gets a firm reference for the length of the script
            // call.
            engine::RefPtr<CommonParamer> keep(bag);
            e->pushInt(tGetTargetName);
            e->pushObject(bag, "CommonParamer");
            e->executeFunctionByHandler(_scriptHandler, 2);
            e->clean();
        }
    return bag;
}

// Returns the handler's answer, or 0 when there is no handler or no script engine.
int VeskController::onScript(int state) {
    if (!_scriptHandler) return 0;
    engine::LuaEngine* e = scriptEngine();
    if (!e) return 0;
    // The flag means something only for tSetEnabled, where it carries the value stored under
    // "Enable"; with the other states the script receives false.
    bool flag = false;
    if (state == tSetEnabled)
        if (auto* b = dynamic_cast<engine::Bool*>(_properties->objectForKey("Enable"))) flag = b->getValue();
    // A handler may navigate away and free us while it runs.
    engine::RefPtr<VeskController> self(this);
    // The handler's parameters are the state first, then the flag; the count of 2 below must match
    // these pushes.
    e->pushInt(state);
    e->pushBoolean(flag);
    int result = e->executeFunctionByHandler(_scriptHandler, 2);
    e->clean();
    return result;
}

void VeskController::notify(const char* step, int state) {
    engine::log("%s %s", getControllerName(), step);
    // This has to stay the last step: onScript drops its own reference on return, and if the
    // handler released the controller, the object is gone by then. Code after it must not touch
    // members.
    onScript(state);
}

void VeskController::onInit() { notify("onInit", tOnInit); }
void VeskController::onEnter() { notify("onEnter", tOnEnter); }
void VeskController::onInTransitionStart() { notify("onInTransitionStart", tOnInTransitionStart); }
void VeskController::onInTransitionEnd() { notify("onInTransitionEnd", tOnInTransitionEnd); }
void VeskController::onBack() { notify("onBack", tOnBack); }
void VeskController::onLeave() { notify("onLeave", tOnLeave); }
void VeskController::onOutTransitionStart() { notify("onOutTransitionStart", tOnOutTransitionStart); }
void VeskController::onOutTransitionEnd() { notify("onOutTransitionEnd", tOnOutTransitionEnd); }
void VeskController::onRelease() { notify("onRelease", tOnRelease); }
void VeskController::didReceiveMemoryWarning() { notify("didReceviemeMemoryWarning", tDidReceiveMemoryWarning); }

// Asks the script anew at each call. Without a handler, or when the script answers 0, the
// controller is not kept alive.
bool VeskController::isKeepAlive() { return _scriptHandler && onScript(tIsKeepAlive) != 0; }

void VeskController::setEnabled(bool enabled) {
    // Stored before the script is told, because onScript reads the flag back from this entry; in
    // the other order the handler would see the previous value.
    _properties->setObject(engine::Bool::create(enabled), "Enable");
    onScript(tSetEnabled);
}

} // namespace VESK
