/*
 * Implements dialogs that route show and hide to the plane matching their type and pass confirm
 * and cancel on to registered callbacks. A click runs the callback first and then hides the
 * dialog, through virtual calls, so the guide and announcement types inherit the click handling
 * and still leave their own plane. Each dialog also owns an event listener, active from
 * construction until destruction.
 */
#include "Common/VeskController/VeskDialog.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "engine/base/Log.h"

namespace VESK {

namespace {
// Shared by the three createDialog methods. On success the autorelease pool owns the new
// reference, so the caller must show or retain the dialog to keep it; on a failed init the object
// is deleted at once and null is returned.
template <class T>
T* made() {
    auto* d = new T();
    if (d->init()) return engine::autoreleased(d);
    delete d;
    return nullptr;
}
} // namespace

VeskDialog* VeskDialog::createDialog() { return made<VeskDialog>(); }
VeskGuideDialog* VeskGuideDialog::createDialog() { return made<VeskGuideDialog>(); }
VeskAnnouncementDialog* VeskAnnouncementDialog::createDialog() { return made<VeskAnnouncementDialog>(); }

VeskDialog::VeskDialog() {
    _listener = VeskEventListener::createWithTarget(this);
    _listener->active();
}

// The listener was created with this dialog as its target, so it is resigned and emptied before
// the dialog's memory goes.
VeskDialog::~VeskDialog() {
    engine::log("dialog dealloc");
    _confirmTarget = _cancelTarget = nullptr;
    _confirmFunction = _cancelFunction = nullptr;
    _listener->resign();
    _listener->removeEvents();
}

void VeskDialog::show() { VeskControllerManager::getInstance()->showDialog(this); }
void VeskDialog::hide() { VeskControllerManager::getInstance()->hideDialog(this); }

void VeskDialog::setConfirmCallback(engine::Ref* target, VeskDialogCallback function) {
    _confirmTarget = target;
    _confirmFunction = function;
}

void VeskDialog::setCancelCallback(engine::Ref* target, VeskDialogCallback function) {
    _cancelTarget = target;
    _cancelFunction = function;
}

// Does nothing unless both target and function are set. The callback's bool result is ignored, so
// returning false does not keep a clicked dialog open.
void VeskDialog::confirm(void* data) {
    if (_confirmTarget && _confirmFunction) (_confirmTarget->*_confirmFunction)(data);
}

void VeskDialog::cancel(void* data) {
    if (_cancelTarget && _cancelFunction) (_cancelTarget->*_cancelFunction)(data);
}

void VeskDialog::confirmClicked(engine::Ref*) {
    // A callback that hides the dialog drops the manager's reference.
    engine::RefPtr<VeskDialog> self(this);
    confirm(nullptr);
    hide();
}

void VeskDialog::cancelClicked(engine::Ref*) {
    engine::RefPtr<VeskDialog> self(this);
    cancel(nullptr);
    hide();
}

void VeskGuideDialog::show() { VeskControllerManager::getInstance()->showGuideDialog(this); }
void VeskGuideDialog::hide() { VeskControllerManager::getInstance()->hideGuideDialog(this); }
void VeskAnnouncementDialog::show() { VeskControllerManager::getInstance()->showAnnouncementDialog(this); }
void VeskAnnouncementDialog::hide() { VeskControllerManager::getInstance()->hideAnnouncementDialog(this); }

} // namespace VESK
