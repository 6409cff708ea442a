/*
 * Keeps a history of named screens and moves between them, with menus, dialogs, guides and
 * announcements on planes above. An operation picks a target name, prepares its instance, sets
 * _nextController and _runningController, stores the names to release and clean up in _params, and
 * calls drawController, which notifies the screens, swaps layers and works through the lists. With
 * a transition shell, the shell itself becomes the next controller and the lists wait for a later
 * drawController call. The slots are raw pointers, so a controller being cleaned up must be
 * cleared from them.
 */
#include "Common/VeskController/VeskControllerManager.h"
#include "Common/VeskController/VeskControllerFactory.h"
#include "Common/VeskController/VeskDialog.h"
#include "Common/VeskController/VeskMenu.h"
#include "Common/VeskController/VeskTransitionShell.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/SpriteFrameCache.h"
#include <cstdio>
#include <vector>

namespace VESK {

namespace {

const char* const kReleaseKey = "controllers to release";
const char* const kCleanupKey = "controllers to cleanup";

void assertWithName(const char* format, const char* name, const char* file, int line, const char* function) {
    char message[512];
    snprintf(message, sizeof message, format, name ? name : "");
    engine::assertFailed(message, file, line, function);
}

bool isShell(VeskController* c) { return c && dynamic_cast<VeskTransitionShell*>(c) != nullptr; }

// An entry that is not a string, or a null name, matches nothing, so callers need not check either
// first.
bool sameName(engine::Ref* entry, const char* name) {
    auto* s = dynamic_cast<engine::String*>(entry);
    return s && name && s->str() == name;
}

std::string backKey(const char* name) {
    // Shop gives the key "Shop is back". The suffix keeps these flags apart from the two list keys
    // in the same dictionary. A key longer than 511 characters is cut.
    char key[512];
    snprintf(key, sizeof key, "%s is back", name);
    return key;
}

// Copies of a list, so listeners may change it while we walk.
std::vector<engine::RefPtr<engine::Ref>> snapshot(engine::Array* a) {
    if (!a) return {};
    return std::vector<engine::RefPtr<engine::Ref>>(a->data().begin(), a->data().end());
}

} // namespace

VeskControllerManager* VeskControllerManager::getInstance() {
    static VeskControllerManager* instance = new VeskControllerManager(); // never destroyed
    return instance;
}

VeskControllerManager::VeskControllerManager()
    : _rootScene(elf::ElfScene::create()),
      _dialogs(engine::Array::create()),
      _menus(engine::Array::create()),
      _guides(engine::Array::create()),
      _announcements(engine::Array::create()),
      _history(engine::Array::create()),
      _instances(engine::Dictionary::create()),
      _extraData(engine::Dictionary::create()),
      _params(engine::Dictionary::create()) {
    engine::Director::getInstance()->runWithScene(_rootScene.get());
    engine::RefPtr<engine::Layer>* planes[] = {&_controllerLayer, &_menuLayer, &_dialogLayer, &_guideLayer,
                                               &_announcementLayer};
    // Steps of 100 fix the stacking: controllers at 0, menus at 100, dialogs at 200, guides at 300
    // and announcements at 400, so the order does not depend on what is shown first.
    int z = 0;
    for (auto* plane : planes) {
        *plane = engine::Layer::create();
        _rootScene->addChild(plane->get(), z);
        z += 100;
    }
}

VeskControllerManager::~VeskControllerManager() {
    // The texture purge is scheduled with this object as its target, so a pending call has to go
    // before the object does.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    engine::Director* d = engine::Director::getInstance();
    if (d->getRunningScene() == _rootScene.get()) d->popScene();
}

// ------------------------------------------------------------------ history

void VeskControllerManager::addHistory(const char* name) {
    // A name is listed once. Adding a listed one changes nothing, not even its position, which is
    // why pushTop removes the name before adding it again.
    if (!name || isInHistory(name)) return;
    _history->addObject(engine::String::create(name));
}

void VeskControllerManager::removeHistory(const char* name) {
    if (!name) return;
    for (unsigned int i = 0; i < _history->count(); ++i)
        if (sameName(_history->objectAtIndex(i), name)) {
            _history->removeObjectAtIndex(i);
            return;
        }
}

bool VeskControllerManager::isInHistory(const char* name) {
    if (!name) return false;
    for (const auto& e : *_history)
        if (sameName(e.get(), name)) return true;
    return false;
}

// The bottom of the history, or null when it is empty. The pointer belongs to the entry, so copy
// the text before changing the history.
const char* VeskControllerManager::getHistoryFirst() {
    if (_history->count() == 0) return nullptr;
    return static_cast<engine::String*>(_history->objectAtIndex(0))->getCString();
}

const char* VeskControllerManager::getHistoryLast() {
    if (_history->count() == 0) return nullptr;
    return static_cast<engine::String*>(_history->lastObject())->getCString();
}

// The entry one step closer to the bottom: in [A, B, C] the one before C is B, and before A there
// is none. An unknown name also gives null.
const char* VeskControllerManager::getHistoryBefore(const char* name) {
    if (!name || _history->count() <= 1) return nullptr;
    for (unsigned int i = _history->count(); i-- > 0;)
        if (sameName(_history->objectAtIndex(i), name))
            return i == 0 ? nullptr : static_cast<engine::String*>(_history->objectAtIndex(i - 1))->getCString();
    return nullptr;
}

// The entry one step closer to the top: in [A, B, C] the one after A is B, and after C there is
// none. popTo uses it to find the lowest entry it has to clear.
const char* VeskControllerManager::getHistoryAfter(const char* name) {
    if (!name || _history->count() < 2) return nullptr;
    for (unsigned int i = 0; i < _history->count(); ++i)
        if (sameName(_history->objectAtIndex(i), name))
            return i + 1 >= _history->count() ? nullptr
                                              : static_cast<engine::String*>(_history->objectAtIndex(i + 1))->getCString();
    return nullptr;
}

// Walks from the top down to stop, stop included, and leaves out the current screen because
// namesWithCurrent adds that one itself. With [A, B, C, D], D current and stop B, the result is
// [C, B]. Null, not an empty array, means there is nothing else to clear.
engine::Array* VeskControllerManager::getHistoryAboveAndExceptCurrent(const char* stop) {
    if (!stop || _history->count() < 2) return nullptr;
    engine::Array* names = engine::Array::create();
    for (unsigned int i = _history->count(); i-- > 0;) {
        engine::Ref* entry = _history->objectAtIndex(i);
        if (_currentController && !sameName(entry, _currentController->getControllerName()))
            names->addObject(engine::String::create(static_cast<engine::String*>(entry)->str()));
        if (sameName(entry, stop)) break;
    }
    return names->count() ? names : nullptr;
}

void VeskControllerManager::logHistory() {
    engine::log("/*********Controllerstack TOP ************/");
    if (_history->count() == 0) engine::log("history is empty!");
    for (unsigned int i = _history->count(); i-- > 0;)
        engine::log("%s", static_cast<engine::String*>(_history->objectAtIndex(i))->getCString());
    engine::log("/*****************************************/");
}

// ------------------------------------------------------------------ instances

VeskController* VeskControllerManager::instance(const std::string& name) const {
    return static_cast<VeskController*>(_instances->objectForKey(name));
}

void VeskControllerManager::addControllerInstance(const char* name, VeskController* controller) {
    if (!name || !controller) return;
    _instances->setObject(controller, name);
}

void VeskControllerManager::removeControllerInstance(const char* name) {
    if (name) _instances->removeObjectForKey(name);
}

// Makes and registers the instance but does not call onInit; drawController does that when the
// screen is first shown. A null result means the name is unknown to the factory, creation failed,
// or create was false.
VeskController* VeskControllerManager::getAndCreateControllerInstanceIfNecessary(const char* name, bool create) {
    if (!name) return nullptr;
    if (VeskController* c = instance(name)) return c;
    if (!create) return nullptr;
    VeskController* c = VeskControllerFactory::getInstance()->getController(name);
    if (c) addControllerInstance(name, c);
    return c;
}

// Prepares a screen ahead of its display. onInit runs just when this call creates the instance;
// one already in the table is returned untouched. A later pushTop without a shell finds that
// instance and shows it through onBack, so onInit is not repeated.
VeskController* VeskControllerManager::initControllerInstance(const char* name) {
    if (!name) return nullptr;
    if (VeskController* c = instance(name)) return c;
    VeskController* c = getAndCreateControllerInstanceIfNecessary(name, true);
    if (c) c->onInit();
    return c;
}

// With an empty or single-entry history there is no name below the top, and the result is null. It
// is also null when that name has no instance in the table.
VeskController* VeskControllerManager::getLastController() {
    const char* below = getHistoryBefore(getHistoryLast());
    return below ? instance(below) : nullptr;
}

void VeskControllerManager::addControllerExtraData(const char* name, VeskObject* data) {
    if (!name || !data) return;
    _extraData->setObject(data, name);
}

void VeskControllerManager::removeControllerExtraData(const char* name) {
    if (name) _extraData->removeObjectForKey(name);
}

VeskObject* VeskControllerManager::getControllerExtraData(const char* name) {
    if (!name) return nullptr;
    return dynamic_cast<VeskObject*>(_extraData->objectForKey(name));
}

void VeskControllerManager::addControllerParamBack(const char* name, bool back) {
    if (!name) return;
    _params->setObject(engine::Bool::create(back), backKey(name));
}

bool VeskControllerManager::getControllerParamBack(const char* name) {
    if (!name) return false;
    auto* b = dynamic_cast<engine::Bool*>(_params->objectForKey(backKey(name)));
    return b && b->getValue();
}

// Null removes the key, so the getters return null afterwards; an empty array is stored as it is
// and means a switch with nothing to do.
void VeskControllerManager::setList(const char* key, engine::Array* names) {
    if (names) _params->setObject(names, key);
    else _params->removeObjectForKey(key);
}

void VeskControllerManager::addControllerParamReleaseAll(engine::Array* names) { setList(kReleaseKey, names); }

engine::Array* VeskControllerManager::getControllerParamReleaseAll() {
    return dynamic_cast<engine::Array*>(_params->objectForKey(kReleaseKey));
}

void VeskControllerManager::addControllerParamCleanupAll(engine::Array* names) { setList(kCleanupKey, names); }

engine::Array* VeskControllerManager::getControllerParamCleanupAll() {
    return dynamic_cast<engine::Array*>(_params->objectForKey(kCleanupKey));
}

// ------------------------------------------------------------------ choosing and preparing

const char* VeskControllerManager::getNextControllerName(const char* operation, const char* name) {
    const std::string op = operation ? operation : "";
    const char* current = _currentController ? _currentController->getControllerName() : nullptr;
    auto answer = [this](const char* n) -> const char* {
        if (!n) return nullptr;
        _nextName = n;
        return _nextName.c_str();
    };
    auto required = [&]() {
        if (name) return true;
        engine::assertFailed("controller name can not be null", __FILE__, __LINE__, __func__);
        return false;
    };
    if (op == "push" || op == "replace") {
        if (!required()) return nullptr;
        if (current && name == std::string(current)) {
            engine::log(op == "push" ? "current controller is %s, do not need push"
                                     : "current controller is %s, do not need replace",
                        name);
            return nullptr;
        }
        if (isInHistory(name)) assertWithName("controller (%s) has already in history", name, __FILE__, __LINE__, __func__);
        return answer(name);
    }
    // Searches below the current screen's own entry, which need not be the top one. The bottom
    // screen gives null, and pop treats that as leaving without a successor.
    if (op == "pop") return answer(current ? getHistoryBefore(current) : nullptr);
    if (op == "popTo") {
        if (!required()) return nullptr;
        if (current && name == std::string(current)) {
            engine::log("current controller is %s, do not need popTo", name);
            return nullptr;
        }
        return answer(name);
    }
    if (op == "popAboveAnd") {
        if (!required()) return nullptr;
        if (!isInHistory(name)) assertWithName("controller (%s) is not in history", name, __FILE__, __LINE__, __func__);
        // The named screen goes too, so the target is the entry beneath it: in [A, B, C],
        // popAboveAnd B leads to A. A name at the bottom or absent from the history gives null,
        // and the operation stops before touching anything.
        return answer(getHistoryBefore(name));
    }
    if (op == "pushTop") {
        if (!required()) return nullptr;
        return answer(name);
    }
    engine::assertFailed("invalid operation", __FILE__, __LINE__, __func__);
    return nullptr;
}

// Finds or makes the target and hands it its data. A controller passed in takes the name and
// becomes the table's entry for it. Without new extra data, whatever was stored earlier under the
// name is handed over again, so a screen returned to by pop gets the data it was pushed with.
VeskController* VeskControllerManager::prepare(const std::string& name, VeskObject* extraData,
                                               VeskController* controller) {
    VeskController* target = controller;
    if (target) {
        target->setControllerName(name.c_str());
        addControllerInstance(name.c_str(), target);
    } else {
        target = getAndCreateControllerInstanceIfNecessary(name.c_str(), true);
    }
    // Nothing has changed yet: a target that cannot be made leaves the screen as it is.
    if (!target) return nullptr;
    if (extraData) addControllerExtraData(name.c_str(), extraData);
    target->putExtraData(getControllerExtraData(name.c_str()));
    return target;
}

// While a shell is the current controller, a second operation would overwrite the slots and lists
// that its switch still needs. _shellFinishing lifts the refusal.
bool VeskControllerManager::refuseWhileShellRuns(const char* operation) {
    if (_shellFinishing || !isShell(_currentController)) return false;
    engine::log("a transition is running, %s refused", operation);
    return true;
}

// The current screen comes first, so it is also the first to be released and cleaned up. The
// result is an empty array, never null, when there is neither a current screen nor a second list.
engine::Array* VeskControllerManager::namesWithCurrent(engine::Array* more) {
    engine::Array* names = engine::Array::create();
    if (_currentController) names->addObject(engine::String::create(_currentController->getControllerName()));
    if (more) names->addObjectsFromArray(more);
    return names;
}

// ------------------------------------------------------------------ the six operations

int VeskControllerManager::push(const char* name, VeskObject* extraData, VeskController* controller,
                                VeskTransitionShell* shell) {
    if (refuseWhileShellRuns("push")) return 0;
    const char* chosen = getNextControllerName("push", name);
    if (!chosen) return 0;
    std::string target = chosen;
    VeskController* in = prepare(target, extraData, controller);
    if (!in) return 0;
    // Handlers called during the switch may drop the last other reference to the shell, so one is
    // held here until the operation returns.
    engine::RefPtr<VeskTransitionShell> keepShell(shell);
    setNextController(shell, in, _currentController, false);
    // The screen being covered stays in the history and in the table; at most its layer is
    // dropped. Pushing B over A, where A does not ask to be kept alive, gives the release list [A]
    // and an empty cleanup list, so a later pop can still return to the same A instance.
    engine::Array* release = engine::Array::create();
    // Asked before anything is left, so the answer is about the screen as it is.
    if (_currentController && !_currentController->isKeepAlive())
        release->addObject(engine::String::create(_currentController->getControllerName()));
    addControllerParamReleaseAll(release);
    addControllerParamCleanupAll(engine::Array::create());
    drawController();
    return 1;
}

VeskControllerManager* VeskControllerManager::pushTop(const char* name, VeskObject* extraData,
                                                      VeskController* controller, VeskTransitionShell* shell) {
    if (refuseWhileShellRuns("pushTop")) return nullptr;
    const char* chosen = getNextControllerName("pushTop", name);
    if (!chosen) return nullptr;
    std::string target = chosen;
    if (_currentController && target == _currentController->getControllerName()) {
        engine::log("controller has already on top");
        return nullptr;
    }
    // A name found neither in the history nor in the table is new, and this becomes an ordinary
    // push. Otherwise the existing screen is moved up.
    if (!isInHistory(target.c_str()) && !instance(target))
        return push(target.c_str(), extraData, controller, shell) ? this : nullptr;
    VeskController* in = prepare(target, extraData, controller);
    if (!in) return nullptr;
    engine::RefPtr<VeskTransitionShell> keepShell(shell);
    // Removing and adding again moves the entry to the top: without a shell, [A, B, C] with
    // pushTop A becomes [B, C, A]. The back flag set below makes the screen receive onBack instead
    // of onInit.
    removeHistory(target.c_str());
    if (shell) {
        addControllerInstance(shell->getControllerName(), shell);
        addHistory(shell->getControllerName());
        shell->setIsInControllerBack(true);
        addControllerParamBack(shell->getControllerName(), true);
        shell->setOutController(_currentController);
        shell->setInController(in);
        _nextController = shell;
    } else {
        addHistory(target.c_str());
        addControllerParamBack(target.c_str(), true);
        _nextController = in;
    }
    // Set to the destination even when a shell is next, so the running controller names the screen
    // being opened and not the transition.
    _runningController = in;
    engine::Array* release = engine::Array::create();
    if (_currentController && !_currentController->isKeepAlive())
        release->addObject(engine::String::create(_currentController->getControllerName()));
    addControllerParamReleaseAll(release);
    addControllerParamCleanupAll(engine::Array::create());
    drawController();
    return this;
}

// The shared opening of replace, popTo and popAboveAnd. All three need a current screen to leave.
// A null return means nothing has been put in the slots or lists, so the caller can simply return.
VeskController* VeskControllerManager::prepareSwitch(const char* operation, const char* name,
                                                     VeskObject* extraData, VeskController* controller,
                                                     std::string& target) {
    if (refuseWhileShellRuns(operation)) return nullptr;
    if (!_currentController) return nullptr;
    const char* chosen = getNextControllerName(operation, name);
    if (!chosen) return nullptr;
    target = chosen;
    return prepare(target, extraData, controller);
}

// Used when screens go for good: the same names are first released, which drops their layers, and
// then cleaned up. The second list is a separate array, so changing one does not alter the other.
void VeskControllerManager::leave(engine::Array* names) {
    addControllerParamReleaseAll(names);
    addControllerParamCleanupAll(engine::Array::createWithArray(names));
    drawController();
}

int VeskControllerManager::replace(const char* name, VeskObject* extraData, VeskController* controller,
                                   VeskTransitionShell* shell) {
    std::string target;
    VeskController* in = prepareSwitch("replace", name, extraData, controller, target);
    if (!in) return 0;
    engine::RefPtr<VeskTransitionShell> keepShell(shell);
    // The new name joins the history before the old one leaves it. Replacing B by C without a
    // shell takes [A, B] through [A, B, C] to [A, C] once cleanup has removed B.
    engine::Array* names = namesWithCurrent(nullptr);
    setNextController(shell, in, _currentController, false);
    leave(names);
    return 1;
}

VeskControllerManager* VeskControllerManager::pop(VeskController* controller, VeskTransitionShell* shell) {
    if (refuseWhileShellRuns("pop")) return nullptr;
    if (!_currentController) return nullptr;
    engine::RefPtr<VeskTransitionShell> keepShell(shell);
    // On B in [A, B] this leads back to A. On the bottom screen no name is chosen and no next
    // controller is set, so the screen is simply taken down and no screen remains. A null return
    // is kept for refusals and for a target that could not be made.
    if (const char* chosen = getNextControllerName("pop")) {
        std::string target = chosen;
        VeskController* in = prepare(target, nullptr, controller);
        if (!in) return nullptr;
        setNextController(shell, in, _currentController, true);
    }
    engine::Array* names = namesWithCurrent(nullptr);
    leave(names);
    return this;
}

VeskControllerManager* VeskControllerManager::popTo(const char* name, VeskController* controller,
                                                    VeskTransitionShell* shell) {
    std::string target;
    VeskController* in = prepareSwitch("popTo", name, nullptr, controller, target);
    if (!in) return nullptr;
    engine::RefPtr<VeskTransitionShell> keepShell(shell);
    engine::Array* above;
    bool back;
    if (isInHistory(target.c_str())) {
        // Clears everything above the target and keeps the target. In [A, B, C, D] with D current,
        // popTo B starts from the entry after B, which is C, and the names become [D, C], leaving
        // [A, B].
        above = getHistoryAboveAndExceptCurrent(getHistoryAfter(target.c_str()));
        back = true;
    } else {
        // A target outside the history replaces all of it. With D current in [A, B, C, D], the
        // names are [D, C, B, A]; the target counts as a new screen and, without a shell, ends up
        // as the sole entry.
        above = getHistoryAboveAndExceptCurrent(getHistoryFirst());
        back = false;
    }
    engine::Array* names = namesWithCurrent(above);
    setNextController(shell, in, _currentController, back);
    leave(names);
    return this;
}

VeskControllerManager* VeskControllerManager::popAboveAnd(const char* name, VeskController* controller,
                                                          VeskTransitionShell* shell) {
    std::string target;
    VeskController* in = prepareSwitch("popAboveAnd", name, nullptr, controller, target);
    if (!in) return nullptr;
    engine::RefPtr<VeskTransitionShell> keepShell(shell);
    // Collected before a shell's name joins the history: the shell must not
    // end up in its own cleanup list.
    engine::Array* names = namesWithCurrent(getHistoryAboveAndExceptCurrent(name));
    setNextController(shell, in, _currentController, true);
    leave(names);
    return this;
}

// ------------------------------------------------------------------ switching

void VeskControllerManager::setNextController(VeskTransitionShell* shell, VeskController* in, VeskController* out,
                                              bool back) {
    if (in) {
        if (shell) {
            // With a shell the history ends in the shell's name: going back from B to A in [A, B]
            // through S gives [B, S] at this point, and pushing C over A gives [A, S]. The
            // incoming name is therefore not listed at this stage.
            if (back) removeHistory(in->getControllerName());
            addControllerInstance(shell->getControllerName(), shell);
            addHistory(shell->getControllerName());
            shell->setIsInControllerBack(back);
            addControllerParamBack(shell->getControllerName(), false);
            shell->setOutController(out);
            shell->setInController(in);
            _nextController = shell;
        } else {
            // When going back, the target is already listed below and must keep its place, so
            // nothing is added.
            if (!back) addHistory(in->getControllerName());
            addControllerParamBack(in->getControllerName(), back);
            _nextController = in;
        }
    }
    _runningController = in;
}

void VeskControllerManager::drawController() {
    // The slots hold no references, and the handlers called below may navigate or release
    // controllers, so both ends of the switch are held for the whole call.
    engine::RefPtr<VeskController> oldCurrent(_currentController);
    engine::RefPtr<VeskController> next(_nextController);
    const bool currentIsShell = isShell(oldCurrent.get());
    const bool nextIsShell = isShell(next.get());
    // This switch's lists: a handler that navigates while we notify stores its own.
    engine::RefPtr<engine::Array> release(getControllerParamReleaseAll());
    engine::RefPtr<engine::Array> cleanup(getControllerParamCleanupAll());

    if (oldCurrent) {
        // A shell next leaves the old screen in place: it runs the leave and
        // places the layers itself.
        if (!nextIsShell) oldCurrent->onLeave();
        engine::Layer* layer = oldCurrent->getLayer();
        // Detached without cleanup, so the actions of a screen that is kept alive are not stopped.
        // It has to happen here because setLayer, called during release, leaves the old layer in
        // the tree.
        if (!currentIsShell && !nextIsShell && layer && layer->getParent()) layer->removeFromParentAndCleanup(false);
        // onLeave may itself have started another switch. The slot is cleared just when it still
        // holds the screen being left, so the result of that inner switch survives.
        if (_currentController == oldCurrent.get()) _currentController = nullptr;
    }
    if (next) {
        _currentController = next.get();
        if (_nextController == next.get()) _nextController = nullptr;
        // A switch that begins from a shell sends the incoming screen none of these calls; the
        // earlier drawController call, which brought the shell in, gave them to the shell.
        if (!currentIsShell) {
            // The flag stored by setNextController or pushTop decides: a pushed screen gets
            // onInit, one returned to by pop gets onBack. Either is followed by onEnter.
            if (getControllerParamBack(next->getControllerName())) next->onBack();
            else next->onInit();
            next->onEnter();
        }
        // Returning here leaves both lists in _params, so the old screen keeps its layer and
        // instance while the transition runs. The next drawController call, with the shell as
        // current, picks the lists up and works through them.
        if (nextIsShell) return; // the shell finishes the switch
        // A handler above may have switched again; that switch placed its own layer.
        engine::Layer* layer = next->getLayer();
        // A layer that already has a parent was placed earlier and stays there; adding it a second
        // time would give one node two parents.
        if (_currentController == next.get() && layer && !layer->getParent()) _controllerLayer->addChild(layer);
    } else if (nextIsShell) {
        return;
    }
    // The lists held since the start are put back, because a switch made inside a handler has
    // stored its own under the same keys.
    addControllerParamReleaseAll(release.get());
    addControllerParamCleanupAll(cleanup.get());
    releaseControllers();
    cleanupControllers();
}

// Drops layers and nothing else: the controllers stay in the table and in the history and can be
// shown again. Shells and names without an instance are passed over.
void VeskControllerManager::releaseControllers() {
    for (auto& entry : snapshot(getControllerParamReleaseAll())) {
        auto* name = dynamic_cast<engine::String*>(entry.get());
        if (!name) continue;
        VeskController* c = instance(name->str());
        if (c && !isShell(c)) c->setLayer(nullptr);
    }
}

void VeskControllerManager::forgetController(VeskController* controller) {
    // The slots hold no reference: none may point at a controller that goes.
    if (_runningController == controller) _runningController = nullptr;
    if (_currentController == controller) _currentController = nullptr;
    if (_nextController == controller) _nextController = nullptr;
}

// Ends each listed screen for good. onRelease runs while the controller is still in the table, so
// its handler can still look it up by name; the reference, slots, extra data, history entry and
// table entry go afterwards.
void VeskControllerManager::cleanupControllers() {
    for (auto& entry : snapshot(getControllerParamCleanupAll())) {
        auto* nameObj = dynamic_cast<engine::String*>(entry.get());
        if (!nameObj) continue;
        std::string name = nameObj->str();
        // This local reference keeps the object valid through release and forgetController, even
        // if the manager held the last other one.
        if (engine::RefPtr<VeskController> c = instance(name)) {
            c->onRelease();
            // A controller cleaned up twice (its name listed twice) is in the table once.
            if (instance(name) == c.get()) {
                // The manager takes over no reference to a shell, so for a shell there is none to
                // give back here.
                if (!isShell(c.get())) c->release(); // the reference the manager took over
                forgetController(c.get());
            }
        }
        // These run even when the name has no instance, so a listed name leaves neither data nor a
        // history entry behind.
        removeControllerExtraData(name.c_str());
        removeHistory(name.c_str());
        removeControllerInstance(name.c_str());
    }
    logHistory();
    // Asked for after the screens are gone, because their textures count as unused only once
    // nothing holds them.
    if (_lowMemory) releaseUnusedTextureNF();
}

// ------------------------------------------------------------------ planes

namespace {
// Walks a snapshot because setEnabled may show or hide overlays and so change the list. Items that
// are not a T are skipped.
template <class T>
void enableAll(engine::Array* list, bool enabled) {
    for (auto& item : snapshot(list))
        if (auto* o = dynamic_cast<T*>(item.get())) o->setEnabled(enabled);
}

// An overlay is shown once: a second show only logs "<kind> has already show".
bool alreadyShown(engine::Array* list, engine::Node* overlay, const char* kind) {
    if (!list->containsObject(overlay)) return false;
    engine::log("%s has already show", kind);
    return true;
}

// Takes a shown overlay off its list and plane; one not shown only logs "no this <kind>".
bool takeOff(engine::Array* list, engine::Node* overlay, const char* kind) {
    if (!overlay || !list->containsObject(overlay)) {
        engine::log("no this %s", kind);
        return false;
    }
    // The list may hold the last reference, and the overlay is still needed to detach it from its
    // plane.
    engine::RefPtr<engine::Node> keep(overlay);
    list->removeObject(overlay);
    overlay->removeFromParentAndCleanup(true);
    return true;
}
} // namespace

void VeskControllerManager::showMenu(VeskMenu* menu) {
    if (!menu || alreadyShown(_menus.get(), menu, "menu")) return;
    _menus->addObject(menu);
    _menuLayer->addChild(menu);
}

void VeskControllerManager::hideMenu(VeskMenu* menu) { takeOff(_menus.get(), menu, "menu"); }

void VeskControllerManager::showGuideDialog(VeskGuideDialog* guide) {
    if (!guide || alreadyShown(_guides.get(), guide, "guide")) return;
    _guides->addObject(guide);
    _guideLayer->addChild(guide);
}

void VeskControllerManager::hideGuideDialog(VeskGuideDialog* guide) { takeOff(_guides.get(), guide, "guide"); }

void VeskControllerManager::showDialog(VeskDialog* dialog) {
    if (!dialog || alreadyShown(_dialogs.get(), dialog, "dialog")) return;
    engine::RefPtr<VeskDialog> keep(dialog);
    // Everything below is disabled before the new dialog joins the list, so the new one is not
    // disabled along with the rest. With D1 open, showing D2 turns off the screen, the menus and
    // D1. Guides are left as they are.
    setControllerEnabled(false);
    setMenuEnabled(false);
    setDialogEnabled(false);
    _dialogs->addObject(dialog);
    _dialogLayer->addChild(dialog);
}

void VeskControllerManager::hideDialog(VeskDialog* dialog) {
    if (!takeOff(_dialogs.get(), dialog, "dialog")) return;
    // An announcement still blocks what lies beneath it, so nothing is enabled yet. If this was
    // the last dialog, hiding the last announcement later enables the screen and the menus.
    if (_announcements->count()) return;
    if (_dialogs->count()) {
        // Just the topmost remaining dialog wakes up: hiding D3 in [D1, D2, D3] enables D2, while
        // D1, the screen and the menus stay blocked.
        static_cast<VeskDialog*>(_dialogs->lastObject())->setEnabled(true);
        return;
    }
    setControllerEnabled(true);
    setMenuEnabled(true);
}

void VeskControllerManager::showAnnouncementDialog(VeskAnnouncementDialog* announcement) {
    if (!announcement || alreadyShown(_announcements.get(), announcement, "announcement")) return;
    engine::RefPtr<VeskAnnouncementDialog> keep(announcement);
    // An announcement also blocks guides, which an ordinary dialog leaves alone. As in showDialog,
    // this comes before the new overlay is listed.
    setControllerEnabled(false);
    setMenuEnabled(false);
    setDialogEnabled(false);
    setGuideEnabled(false);
    _announcements->addObject(announcement);
    _announcementLayer->addChild(announcement);
}

void VeskControllerManager::hideAnnouncementDialog(VeskAnnouncementDialog* announcement) {
    if (!takeOff(_announcements.get(), announcement, "announcement")) return;
    // While another announcement remains, it is the one enabled and everything beneath it stays
    // blocked.
    if (_announcements->count()) {
        static_cast<VeskAnnouncementDialog*>(_announcements->lastObject())->setEnabled(true);
        return;
    }
    setGuideEnabled(true);
    if (_dialogs->count()) return;
    setControllerEnabled(true);
    setMenuEnabled(true);
}

void VeskControllerManager::setControllerEnabled(bool enabled) {
    // The screen is held during the call because setEnabled reaches its script handler, which may
    // navigate away and release it. Without a current screen nothing happens.
    if (engine::RefPtr<VeskController> c = _currentController) c->setEnabled(enabled);
}

void VeskControllerManager::setMenuEnabled(bool enabled) { enableAll<VeskMenu>(_menus.get(), enabled); }
void VeskControllerManager::setDialogEnabled(bool enabled) { enableAll<VeskDialog>(_dialogs.get(), enabled); }
void VeskControllerManager::setGuideEnabled(bool enabled) { enableAll<VeskDialog>(_guides.get(), enabled); }
void VeskControllerManager::setAnnouncementEnable(bool enabled) {
    enableAll<VeskDialog>(_announcements.get(), enabled);
}

// ------------------------------------------------------------------ memory

void VeskControllerManager::releaseUnusedTextureNF() {
    // The purge is handed to the scheduler and not run inside the switch, so several cleanups
    // before it fires share one purge.
    engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
    auto selector = schedule_selector(VeskControllerManager::releaseUnusedTexture);
    if (s->isScheduled(this, selector)) return; // one purge per frame is enough
    s->scheduleSelector(selector, this, 0, 0, 0, false);
}

void VeskControllerManager::releaseUnusedTexture(float) {
    // Frames go first: a cached frame holds its texture, so textures purged before the frames
    // would still count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

} // namespace VESK
