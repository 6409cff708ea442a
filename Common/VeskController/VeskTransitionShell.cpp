/*
 * Runs a controller switch in two scheduled steps. onEnter puts the touch shield on the root scene
 * and schedules beginTransition, which takes the leaving controller out, brings the arriving one
 * in and starts the animation through runTransition. When that is over, setNewController resets
 * both layers, has the manager clean up and replaces this shell with the arriving controller.
 * onLeave removes the shield and tells both controllers that their transition has ended.
 */
#include "Common/VeskController/VeskTransitionShell.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/script/LuaEngine.h"

namespace VESK {

namespace {
engine::LuaEngine* scriptEngine() { return engine::ScriptEngineManager::getInstance()->getScriptEngine(); }

// Undoes what an animation may have left on the layer. Only these four properties are restored,
// and a missing controller or layer is skipped.
void resetLayer(VeskController* c) {
    if (!c || !c->getLayer()) return;
    engine::Layer* l = c->getLayer();
    l->setVisible(true);
    l->setPosition(engine::Point(0, 0));
    l->setScale(1.0f);
    l->setRotation(0);
}

void scheduleOnce(engine::SEL_SCHEDULE selector, engine::Ref* target) {
    engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
    if (!s->isScheduled(target, selector)) s->scheduleSelector(selector, target, 0, 0, 0, false);
}
} // namespace

VeskTransitionShell* VeskTransitionShell::create() { return engine::autoreleased(new VeskTransitionShell()); }

VeskTransitionShell::VeskTransitionShell() : _shield(VeskShieldLayer::create()) {
    setControllerName("VeskTransitionShell");
    setLayer(engine::Layer::create());
}

VeskTransitionShell::~VeskTransitionShell() {
    unregisterScriptHandler();
    if (_shield && _shield->getParent()) _shield->removeFromParentAndCleanup(true);
}

void VeskTransitionShell::registerScriptHandler(int handler) {
    // Registering the handler already held must stop here: the release below would free the
    // function whose number is then stored again.
    if (handler == _transitionHandler) return;
    unregisterScriptHandler();
    _transitionHandler = handler;
}

void VeskTransitionShell::unregisterScriptHandler() {
    int h = _transitionHandler;
    // Cleared before the release, so a repeated call, such as the one from the destructor, does
    // not release the handler twice.
    _transitionHandler = 0;
    if (h)
        if (engine::LuaEngine* e = scriptEngine()) e->removeScriptHandler(h);
}

void VeskTransitionShell::onEnter() {
    VeskController::onEnter();
    // The parent check keeps the shield from being added twice when the shell is entered again.
    if (!_shield->getParent()) VeskControllerManager::getInstance()->getRootScene()->addChild(_shield.get());
    scheduleOnce(schedule_selector(VeskTransitionShell::beginTransition), this);
}

void VeskTransitionShell::onLeave() {
    VeskController::onLeave();
    if (_shield->getParent()) _shield->removeFromParentAndCleanup(true);
    // The local references keep each controller alive during its own callback, even if that
    // callback clears the shell's field.
    if (engine::RefPtr<VeskController> out = _out) out->onOutTransitionEnd();
    if (engine::RefPtr<VeskController> in = _in) in->onInTransitionEnd();
}

void VeskTransitionShell::beginTransition(float) {
    // The callbacks below run controller code that may let go of the shell; this keeps it alive
    // until the step returns.
    engine::RefPtr<VeskTransitionShell> self(this);
    if (engine::RefPtr<VeskController> out = _out) {
        // The leaving controller is told to leave before the arriving one is prepared, so the two
        // are not both entered at this point.
        out->onLeave();
        out->onOutTransitionStart();
    }
    if (engine::RefPtr<VeskController> in = _in) {
        // A controller being returned to gets onBack in place of onInit; onEnter follows in both
        // cases.
        if (_inBack) in->onBack();
        else in->onInit();
        in->onEnter();
        in->onInTransitionStart();
    }
    runTransition();
}

void VeskTransitionShell::runTransition() {
    // Without a handler nothing starts here, and the switch stays open until setNewController is
    // called from elsewhere.
    if (!_transitionHandler) return;
    if (engine::LuaEngine* e = scriptEngine()) {
        engine::RefPtr<VeskTransitionShell> self(this);
        e->executeFunctionByHandler(_transitionHandler, 0);
        e->clean();
    }
}

void VeskTransitionShell::releaseAndCleanup() {
    // Taken off without cleanup, so the layer's actions and schedules are kept for a controller
    // that may be shown again.
    if (_out && _out->getLayer() && _out->getLayer()->getParent())
        _out->getLayer()->removeFromParentAndCleanup(false);
    VeskControllerManager* m = VeskControllerManager::getInstance();
    m->releaseControllers();
    m->cleanupControllers();
}

void VeskTransitionShell::setNewController(float) {
    VeskControllerManager* m = VeskControllerManager::getInstance();
    // Only the shell that is installed finishes a switch, and only once.
    if (_finished || m->getCurrentController() != this || !_in) {
        engine::log("%s is not the running transition", getControllerName());
        return;
    }
    _finished = true;
    // The manager frees us while we finish: hold on until this step returns.
    engine::RefPtr<VeskTransitionShell> self(this);
    engine::RefPtr<VeskController> in = _in;
    resetLayer(_out.get());
    resetLayer(in.get());
    releaseAndCleanup();
    // The name is copied and the data held, so both stay valid whatever the replace does to the
    // controller they come from.
    std::string name = in->getControllerName();
    engine::RefPtr<VeskObject> data(in->getExtraData());
    m->setShellFinishing(true);
    m->replace(name.c_str(), data.get(), nullptr, nullptr);
    m->setShellFinishing(false);
}

} // namespace VESK
