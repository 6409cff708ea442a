/*
 * Sends back and menu keys to the registered delegates and lets them change the registration from
 * inside a key callback. While _locked is above zero, addDelegate and removeDelegate only queue,
 * and the outermost dispatch applies the queues when it finishes. The force variants edit the list
 * at once.
 */
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDelegate.h"
#include <algorithm>

namespace engine {

KeypadDispatcher* KeypadDispatcher::create() { return autoreleased(new KeypadDispatcher()); }

KeypadDispatcher::~KeypadDispatcher() = default;

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (_locked) {
        // The last call wins: this drops a pending removal, and if the delegate is still
        // registered the queued add changes nothing, so it keeps its place.
        _toRemove.erase(std::remove(_toRemove.begin(), _toRemove.end(), delegate), _toRemove.end());
        _toAdd.push_back(delegate);
    } else {
        forceAddDelegate(delegate);
    }
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (_locked) {
        _toAdd.erase(std::remove(_toAdd.begin(), _toAdd.end(), delegate), _toAdd.end());
        _toRemove.push_back(delegate);
    } else {
        forceRemoveDelegate(delegate);
    }
}

void KeypadDispatcher::forceAddDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    for (auto& h : _handlers)
        if (h.delegate == delegate) return;
    // The cast gives null for a delegate that is not a Ref, so nothing here keeps that one alive.
    _handlers.push_back(Handler{delegate, RefPtr<Ref>(dynamic_cast<Ref*>(delegate))});
}

void KeypadDispatcher::forceRemoveDelegate(KeypadDelegate* delegate) {
    auto it = std::find_if(_handlers.begin(), _handlers.end(), [delegate](const Handler& h) { return h.delegate == delegate; });
    if (it == _handlers.end()) return;
    // Holds the reference until the erase is done, so a delegate destructor that calls
    // removeDelegate() meets a consistent list.
    Handler gone = std::move(*it);
    _handlers.erase(it);
}

bool KeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType type) {
    ++_locked;
    for (size_t i = 0; i < _handlers.size(); ++i) {
        RefPtr<Ref> keep = _handlers[i].ref;
        KeypadDelegate* d = _handlers[i].delegate;
        switch (type) {
        case kTypeBackClicked: d->keyBackClicked(); break;
        case kTypeMenuClicked: d->keyMenuClicked(); break;
        }
    }
    if (--_locked == 0) {
        std::vector<KeypadDelegate*> removals, adds;
        removals.swap(_toRemove);
        adds.swap(_toAdd);
        for (auto* d : removals) forceRemoveDelegate(d);
        for (auto* d : adds) forceAddDelegate(d);
    }
    return true;
}

} // namespace engine
