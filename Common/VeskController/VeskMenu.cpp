/*
 * Creates menus and sends their show and hide to the manager's menu plane, keeping an event
 * listener active for the life of each menu.
 */
#include "Common/VeskController/VeskMenu.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "engine/base/Log.h"

namespace VESK {

VeskMenu* VeskMenu::createMenu() {
    auto* m = new VeskMenu();
    if (m->init()) return engine::autoreleased(m);
    delete m;
    return nullptr;
}

VeskMenu::VeskMenu() {
    _listener = VeskEventListener::createWithTarget(this);
    _listener->active();
}

// Detaches the listener while the menu it targets still exists.
VeskMenu::~VeskMenu() {
    _listener->resign();
    _listener->removeEvents();
    engine::log("menu dealloc");
}

void VeskMenu::show() { VeskControllerManager::getInstance()->showMenu(this); }
void VeskMenu::hide() { VeskControllerManager::getInstance()->hideMenu(this); }

} // namespace VESK
