/*
 * Keeps the list of live IMEDelegate objects and the single one that receives text. Constructing a
 * delegate registers it and destroying it unregisters it, while attachWithIME and detachWithIME
 * only move the _attached pointer. Text and delete events go to _attached; keyboard notifications
 * go to the whole list.
 */
#include "engine/input/IMEDispatcher.h"
#include <algorithm>

namespace engine {

IMEDelegate::IMEDelegate() { IMEDispatcher::sharedDispatcher()->addDelegate(this); }
// No didDetachWithIME happens here: the derived part is already destroyed, so an attached delegate
// is simply forgotten.
IMEDelegate::~IMEDelegate() { IMEDispatcher::sharedDispatcher()->removeDelegate(this); }
bool IMEDelegate::attachWithIME() { return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }
bool IMEDelegate::detachWithIME() { return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    // Not deleted at exit, so delegates destroyed during static teardown can still unregister.
    static IMEDispatcher* d = new IMEDispatcher();
    return d;
}

bool IMEDispatcher::hasDelegate(IMEDelegate* delegate) const {
    return std::find(_delegates.begin(), _delegates.end(), delegate) != _delegates.end();
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (!delegate || hasDelegate(delegate)) return;
    _delegates.push_back(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    auto it = std::find(_delegates.begin(), _delegates.end(), delegate);
    if (it == _delegates.end()) return;
    if (_attached == delegate) _attached = nullptr;
    _delegates.erase(it);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || !hasDelegate(delegate)) return false;
    if (_attached) {
        if (_attached == delegate) return true;
        // The new delegate is asked only if the old one agrees; if either refuses, the old one
        // stays attached and gets no callback.
        if (!_attached->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        IMEDelegate* old = _attached;
        // Cleared first, so getAttachedDelegate() returns null while the old delegate handles
        // didDetachWithIME.
        _attached = nullptr;
        old->didDetachWithIME();
        _attached = delegate;
        delegate->didAttachWithIME();
        return true;
    }
    if (!delegate->canAttachWithIME()) return false;
    _attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    // Only the attached delegate can detach; a repeated call returns false without a callback.
    if (!delegate || _attached != delegate) return false;
    if (!delegate->canDetachWithIME()) return false;
    _attached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, int len) {
    if (!text || len <= 0 || !_attached) return;
    _attached->insertText(text, len);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached) _attached->deleteBackward();
}

const char* IMEDispatcher::getContentText() {
    // A delegate may answer null; callers still get a valid string.
    const char* t = _attached ? _attached->getContentText() : nullptr;
    return t ? t : "";
}

// A delegate registered during the pass is not in the snapshot and misses this notification.
template <class F>
void IMEDispatcher::forEachDelegate(F f) {
    // A delegate may go away while it is told; only tell those still registered.
    std::vector<IMEDelegate*> snapshot = _delegates;
    for (IMEDelegate* d : snapshot)
        if (hasDelegate(d)) f(d);
}

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardWillShow(info); });
}
void IMEDispatcher::dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardDidShow(info); });
}
void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardWillHide(info); });
}
void IMEDispatcher::dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](IMEDelegate* d) { d->keyboardDidHide(info); });
}

} // namespace engine
