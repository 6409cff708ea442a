/*
 * Forwards static calls to three singletons: navigation, plane and lookup calls go to the
 * controller manager, script controller registration goes to the factory, and event calls go to
 * the event manager. Nothing is stored or checked here, so arguments and results pass through
 * unchanged and the rules of each operation are those of the singleton that receives it. Each call
 * fetches its singleton afresh, so no order among these calls is imposed at this level.
 */
#include "Common/VeskController/VeskCore.h"
#include "Common/VeskController/VeskControllerFactory.h"
#include "Common/VeskEventManager.h"

namespace VESK {

namespace {
// Looks the manager up on every call instead of keeping a pointer, so this layer has no state of
// its own to set up or to go stale.
VeskControllerManager* manager() { return VeskControllerManager::getInstance(); }
} // namespace

// The handler stays a plain integer here; the factory stores it under the name and its answer is
// returned as it is.
bool VeskCore::registerLuaController(const char* name, int scriptHandler) {
    return VeskControllerFactory::getInstance()->registerLuaController(name, scriptHandler);
}
VeskController* VeskCore::getLastController() { return manager()->getLastController(); }
VeskController* VeskCore::getRunningController() { return manager()->getRunningController(); }
elf::ElfScene* VeskCore::getRootScene() { return manager()->getRootScene(); }
engine::Layer* VeskCore::getControllerLayer() { return manager()->getControllerLayer(); }
void VeskCore::releaseControllers() { manager()->releaseControllers(); }
void VeskCore::cleanupControllers() { manager()->cleanupControllers(); }

// The manager's own result comes back, so 0 still tells the caller that nothing was done. A null
// transition selects the direct switch.
int VeskCore::pushController(const char* name, VeskObject* data, VeskController* controller,
                             VeskTransitionShell* transition) {
    return manager()->push(name, data, controller, transition);
}
VeskControllerManager* VeskCore::pushTop(const char* name, VeskObject* data, VeskController* controller,
                                         VeskTransitionShell* transition) {
    return manager()->pushTop(name, data, controller, transition);
}
VeskControllerManager* VeskCore::popController(VeskController* controller, VeskTransitionShell* transition) {
    return manager()->pop(controller, transition);
}
int VeskCore::replaceController(const char* name, VeskObject* data, VeskController* controller,
                                VeskTransitionShell* transition) {
    return manager()->replace(name, data, controller, transition);
}
// The name comes first here, unlike in popController, because the manager needs it to find the
// target in the history.
VeskControllerManager* VeskCore::popControllerAboveAnd(const char* name, VeskController* controller,
                                                       VeskTransitionShell* transition) {
    return manager()->popAboveAnd(name, controller, transition);
}
VeskControllerManager* VeskCore::popControllerTo(const char* name, VeskController* controller,
                                                 VeskTransitionShell* transition) {
    return manager()->popTo(name, controller, transition);
}

void VeskCore::showMenu(VeskMenu* menu) { manager()->showMenu(menu); }
void VeskCore::hideMenu(VeskMenu* menu) { manager()->hideMenu(menu); }
void VeskCore::showDialog(VeskDialog* dialog) { manager()->showDialog(dialog); }
void VeskCore::hideDialog(VeskDialog* dialog) { manager()->hideDialog(dialog); }
void VeskCore::showGuideDialog(VeskGuideDialog* guide) { manager()->showGuideDialog(guide); }
void VeskCore::hideGuideDialog(VeskGuideDialog* guide) { manager()->hideGuideDialog(guide); }
void VeskCore::showAnnouncementDialog(VeskAnnouncementDialog* a) { manager()->showAnnouncementDialog(a); }
void VeskCore::hideAnnouncementDialog(VeskAnnouncementDialog* a) { manager()->hideAnnouncementDialog(a); }

// Events bypass the navigator: the id, object and argument go straight to the event manager in the
// same order.
void VeskCore::eventInputLC(unsigned int eventId, engine::Ref* object, int argument) {
    VeskEventManager::getInstance()->eventInput(eventId, object, argument);
}
void VeskCore::registerScriptHandlerEventManager(int handler) {
    VeskEventManager::getInstance()->registerScriptHandler(handler);
}
void VeskCore::unregisterScriptHandlerEventManager() { VeskEventManager::getInstance()->unregisterScriptHandler(); }

} // namespace VESK
