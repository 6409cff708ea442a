/*
 * Runs touch phases through the registered handlers and lets those handlers add or remove
 * delegates from inside a callback. A view call passes the on/off gate and enters touches(), which
 * offers one touch at a time to the targeted and framework lists merged by priority, then hands
 * what was not swallowed to the standard list as a set. The lock counter ties registration to
 * dispatch: while it is above zero, adds and removals go to queues, and the outermost touches()
 * call applies them on its way out. The last part connects Layer's input registration to the
 * Director's dispatchers.
 */
#include "engine/input/TouchDispatcher.h"
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include <algorithm>

namespace engine {

TouchDispatcher* TouchDispatcher::create() { return autoreleased(new TouchDispatcher()); }

TouchDispatcher::TouchDispatcher() {
    _targeted.reserve(8);
    _standard.reserve(4);
    _elf.reserve(8);
}

TouchDispatcher::~TouchDispatcher() = default;

TouchDispatcher::HandlerList& TouchDispatcher::listFor(TouchHandler::Kind kind) {
    switch (kind) {
    case TouchHandler::Kind::Targeted: return _targeted;
    case TouchHandler::Kind::Standard: return _standard;
    case TouchHandler::Kind::Elf: break;
    }
    return _elf;
}

// Counts the handlers of lower priority value to find the insertion index, which relies on the
// list being sorted. With priorities 0, 0, 10 in the list, a new 10 gets index 2 and lands before
// the old 10, and a new 0 gets index 0. The loop runs on past the insertion point because a
// duplicate delegate may sit anywhere in the list.
bool TouchDispatcher::forceAddHandler(TouchHandler* handler, HandlerList& list) {
    size_t at = 0;
    for (auto& h : list) {
        if (h->getPriority() < handler->getPriority()) ++at;
        if (h->getDelegate() == handler->getDelegate()) {
            ENGINE_ASSERT(false, "delegate already added to touch dispatcher");
            return false;
        }
    }
    list.insert(list.begin() + long(at), RefPtr<TouchHandler>(handler));
    return true;
}

bool TouchDispatcher::isQueuedForRemoval(TouchDelegate* delegate) const {
    return std::find(_toRemove.begin(), _toRemove.end(), delegate) != _toRemove.end();
}

void TouchDispatcher::cancelQueuedRemoval(TouchDelegate* delegate) {
    _toRemove.erase(std::remove(_toRemove.begin(), _toRemove.end(), delegate), _toRemove.end());
}

bool TouchDispatcher::isRegistered(TouchDelegate* delegate) const {
    for (const HandlerList* l : {&_targeted, &_standard, &_elf})
        for (auto& h : *l)
            if (h->getDelegate() == delegate) return true;
    return false;
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) {
        ENGINE_ASSERT(false, "touch delegate must be non-nil");
        return;
    }
    RefPtr<TouchHandler> h(StandardTouchHandler::handlerWithDelegate(delegate, priority));
    if (!isLocked()) {
        forceAddHandler(h, _standard);
    } else if (isQueuedForRemoval(delegate)) {
        // The existing registration simply stays, with its old priority; the handler made above is
        // dropped.
        cancelQueuedRemoval(delegate);
    } else {
        _toAdd.push_back(h);
    }
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) {
        ENGINE_ASSERT(false, "touch delegate must be non-nil");
        return;
    }
    RefPtr<TouchHandler> h(TargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches));
    if (!isLocked()) {
        forceAddHandler(h, _targeted);
    } else if (isQueuedForRemoval(delegate)) {
        cancelQueuedRemoval(delegate);
    } else {
        // The queue holds a reference to the handler, which in turn keeps the delegate alive until
        // the add is applied.
        _toAdd.push_back(h);
    }
}

ElfTouchHandler* TouchDispatcher::addElfDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) {
        ENGINE_ASSERT(false, "touch delegate must be non-nil");
        return nullptr;
    }
    if (isLocked() && isQueuedForRemoval(delegate)) {
        cancelQueuedRemoval(delegate);
        return findElfHandler(delegate);
    }
    ElfTouchHandler* h = ElfTouchHandler::handlerWithDelegate(delegate, priority);
    if (isLocked()) {
        // The caller gets the handler at once, but findElfHandler() does not see it until the
        // queue is applied.
        _toAdd.emplace_back(h);
        return h;
    }
    if (!forceAddHandler(h, _elf)) return findElfHandler(delegate);
    return h;
}

// One erase per list is enough, since forceAddHandler() refuses a second handler for the same
// delegate in a list.
void TouchDispatcher::forceRemoveDelegate(TouchDelegate* delegate) {
    for (HandlerList* l : {&_standard, &_targeted, &_elf}) {
        auto it = std::find_if(l->begin(), l->end(),
                               [delegate](const RefPtr<TouchHandler>& h) { return h->getDelegate() == delegate; });
        if (it != l->end()) l->erase(it);
    }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (!isLocked()) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A pending add of the same delegate is simply dropped.
    _toAdd.erase(std::remove_if(_toAdd.begin(), _toAdd.end(),
                                [delegate](const RefPtr<TouchHandler>& h) { return h->getDelegate() == delegate; }),
                 _toAdd.end());
    // Queuing only registered delegates keeps the raw pointer valid, because the handler still in
    // the list holds the delegate. One that was merely waiting to be added needs nothing more than
    // the erase above.
    if (isRegistered(delegate) && !isQueuedForRemoval(delegate)) _toRemove.push_back(delegate);
}

void TouchDispatcher::forceRemoveAllDelegates() {
    // Handlers release their delegates, which may unregister in their destructors.
    HandlerList a, b, c;
    // With the members already empty, such a call finds nothing to erase; the handlers go when the
    // locals leave scope.
    a.swap(_targeted);
    b.swap(_standard);
    c.swap(_elf);
}

void TouchDispatcher::removeAllDelegates() {
    if (!isLocked()) forceRemoveAllDelegates();
    else _toQuit = true;
}

TouchHandler* TouchDispatcher::findHandler(TouchDelegate* delegate) const {
    for (const HandlerList* l : {&_targeted, &_standard, &_elf})
        for (auto& h : *l)
            if (h->getDelegate() == delegate) return h.get();
    return nullptr;
}

ElfTouchHandler* TouchDispatcher::findElfHandler(TouchDelegate* delegate) const {
    // The cast holds because _elf is filled only by addElfDelegate() and by queued handlers of
    // kind Elf.
    for (auto& h : _elf)
        if (h->getDelegate() == delegate) return static_cast<ElfTouchHandler*>(h.get());
    return nullptr;
}

void TouchDispatcher::rearrangeAll() {
    auto byPriority = [](const RefPtr<TouchHandler>& a, const RefPtr<TouchHandler>& b) {
        return a->getPriority() < b->getPriority();
    };
    // std::sort is not stable, so handlers of equal priority may swap places here.
    std::sort(_targeted.begin(), _targeted.end(), byPriority);
    std::sort(_standard.begin(), _standard.end(), byPriority);
    std::sort(_elf.begin(), _elf.end(), byPriority);
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (!delegate) {
        ENGINE_ASSERT(false, "touch delegate must be non-nil");
        return;
    }
    TouchHandler* h = findHandler(delegate);
    if (!h) {
        ENGINE_ASSERT(false, "delegate is not registered with the touch dispatcher");
        return;
    }
    // Leaving early also avoids a sort that could reorder handlers of equal priority.
    if (h->getPriority() == priority) return;
    h->setPriority(priority);
    // Sorting under a running dispatch would move handlers past its cursors.
    if (isLocked()) _resort = true;
    else rearrangeAll();
}

void TouchDispatcher::touches(Array* touches, Event* event, unsigned int phase) {
    if (!touches || phase >= ccTouchMax) return;
    if (_resort) {
        rearrangeAll();
        _resort = false;
    }
    // A counter rather than a flag, so that a dispatch started from a callback does not apply the
    // queues while the outer one is still walking the lists.
    ++_locked;
    RefPtr<Array> keepTouches(touches);
    // A copy is needed only when a targeted handler could swallow a touch that a standard handler
    // would otherwise see. In the other cases mutableTouches is the caller's own array and must
    // not be modified.
    const bool needsMutableSet = !_targeted.empty() && !_standard.empty();
    RefPtr<Array> mutableTouches(needsMutableSet ? Array::createWithArray(touches) : touches);

    if (!_targeted.empty() || !_elf.empty()) {
        // Only the copy for the standard pass ever loses touches, so the set
        // itself can be walked in place.
        const auto& set = touches->data();
        for (size_t n = 0; n < set.size(); ++n) {
            auto* touch = static_cast<Touch*>(set[n].get());
            // Two cursors merge the sorted lists. With targeted priorities -128 and 0 and
            // framework priorities 0 and 5, the order is targeted -128, framework 0, targeted 0,
            // framework 5.
            size_t i = 0, j = 0;
            while (i < _targeted.size() || j < _elf.size()) {
                TouchHandler* t = i < _targeted.size() ? _targeted[i].get() : nullptr;
                TouchHandler* f = j < _elf.size() ? _elf[j].get() : nullptr;
                // Ties go to the framework handler.
                if (f && (!t || f->getPriority() <= t->getPriority())) {
                    ++j;
                    // Holds the handler, and through it the delegate, for the length of the
                    // callback.
                    RefPtr<TouchHandler> keep(f);
                    TouchDelegate* d = f->getDelegate();
                    bool taken = false;
                    switch (phase) {
                    case CCTOUCHBEGAN: taken = d->elfTouchBegan(touch, event); break;
                    case CCTOUCHMOVED: taken = d->elfTouchMoved(touch, event); break;
                    case CCTOUCHENDED: taken = d->elfTouchEnded(touch, event); break;
                    default: taken = d->elfTouchCancelled(touch, event); break;
                    }
                    // This leaves the merge loop, so no later targeted or framework handler gets
                    // the touch in this phase. It stays in mutableTouches, so standard handlers
                    // still receive it.
                    if (taken) break;
                    continue;
                }
                ++i;
                auto* th = static_cast<TargetedTouchHandler*>(t);
                RefPtr<TouchHandler> keep(th);
                TouchDelegate* d = th->getDelegate();
                bool claimed = false;
                // Began is offered to the targeted handlers in turn, and the answer true is
                // remembered as a claim. The later phases go only to handlers holding a claim on
                // this touch.
                if (phase == CCTOUCHBEGAN) {
                    claimed = d->ccTouchBegan(touch, event);
                    if (claimed) th->claim(touch);
                } else if (th->hasClaimed(touch)) {
                    claimed = true;
                    switch (phase) {
                    case CCTOUCHMOVED: d->ccTouchMoved(touch, event); break;
                    case CCTOUCHENDED:
                        d->ccTouchEnded(touch, event);
                        // Dropped after the callback, so the claim still stands while the delegate
                        // handles the end of the touch.
                        th->unclaim(touch);
                        break;
                    default:
                        d->ccTouchCancelled(touch, event);
                        th->unclaim(touch);
                        break;
                    }
                }
                // A claim without swallowing lets the touch carry on to the remaining handlers and
                // to the standard set.
                if (claimed && th->isSwallowsTouches()) {
                    // Without the guard this would shrink the very array the outer loop is
                    // indexing.
                    if (needsMutableSet) mutableTouches->removeObject(touch);
                    // Framework handlers still hear the end so they can reset.
                    if (phase == CCTOUCHENDED || phase == CCTOUCHCANCELLED) {
                        // Continues from the merge cursor, so framework handlers that were already
                        // called for this touch are not told twice.
                        for (; j < _elf.size(); ++j) {
                            RefPtr<TouchHandler> keepElf(_elf[j]);
                            TouchDelegate* fd = keepElf->getDelegate();
                            bool taken = phase == CCTOUCHENDED ? fd->elfTouchEnded(touch, event)
                                                               : fd->elfTouchCancelled(touch, event);
                            if (taken) break;
                        }
                    }
                    break;
                }
            }
        }
    }

    // When every touch was swallowed the copy is empty and the standard handlers are not called at
    // all.
    if (!_standard.empty() && mutableTouches->count() > 0) {
        for (size_t k = 0; k < _standard.size(); ++k) {
            RefPtr<TouchHandler> keep(_standard[k]);
            TouchDelegate* d = keep->getDelegate();
            switch (phase) {
            case CCTOUCHBEGAN: d->ccTouchesBegan(mutableTouches, event); break;
            case CCTOUCHMOVED: d->ccTouchesMoved(mutableTouches, event); break;
            case CCTOUCHENDED: d->ccTouchesEnded(mutableTouches, event); break;
            default: d->ccTouchesCancelled(mutableTouches, event); break;
            }
        }
    }

    --_locked;
    if (_locked == 0) applyQueued();
}

// Runs with the lock at zero, so a delegate destructor that unregisters itself acts on the lists
// directly. Each queue is swapped into a local first, so such calls cannot disturb the loop over
// it.
void TouchDispatcher::applyQueued() {
    if (!_toRemove.empty()) {
        std::vector<TouchDelegate*> removals;
        removals.swap(_toRemove);
        for (TouchDelegate* d : removals) forceRemoveDelegate(d);
    }
    if (!_toAdd.empty()) {
        HandlerList adds;
        adds.swap(_toAdd);
        for (auto& h : adds) forceAddHandler(h, listFor(h->getKind()));
    }
    // Handled last, so delegates whose adds were queued in the same dispatch are removed as well.
    if (_toQuit) {
        _toQuit = false;
        forceRemoveAllDelegates();
    }
}

// The gate sits in these four entry points; a direct call to touches() is not affected by it.
void TouchDispatcher::touchesBegan(Array* t, Event* e) {
    if (_dispatchEvents) touches(t, e, CCTOUCHBEGAN);
}
void TouchDispatcher::touchesMoved(Array* t, Event* e) {
    if (_dispatchEvents) touches(t, e, CCTOUCHMOVED);
}
void TouchDispatcher::touchesEnded(Array* t, Event* e) {
    if (_dispatchEvents) touches(t, e, CCTOUCHENDED);
}
void TouchDispatcher::touchesCancelled(Array* t, Event* e) {
    if (_dispatchEvents) touches(t, e, CCTOUCHCANCELLED);
}

// ------------------------------------------------------------------ Layer hooks

namespace {
void hookAddTargeted(Layer* layer, int priority, bool swallows) {
    // The Director is asked on each call rather than at installation, so the hook uses whichever
    // dispatcher is current.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(layer, priority, swallows);
}
void hookAddStandard(Layer* layer, int priority) {
    Director::getInstance()->getTouchDispatcher()->addStandardDelegate(layer, priority);
}
void hookRemove(Layer* layer) { Director::getInstance()->getTouchDispatcher()->removeDelegate(layer); }
void hookKeypad(Layer* layer, bool add) {
    KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher();
    if (add) k->addDelegate(layer);
    else k->removeDelegate(layer);
}
void hookAccelerometer(Layer* layer, bool add) {
    Accelerometer* a = Director::getInstance()->getAccelerometer();
    // Only the current delegate may clear the slot: if layer A enables and then layer B does, A
    // switching off leaves B connected.
    if (add) a->setDelegate(layer);
    else if (a->getDelegate() == layer) a->setDelegate(nullptr);
}
} // namespace

// Only stores function pointers in Layer; the Director is first needed when a layer uses one of
// them.
void TouchDispatcher::installLayerHooks() {
    Layer::InputHooks hooks;
    hooks.addTargeted = hookAddTargeted;
    hooks.addStandard = hookAddStandard;
    hooks.remove = hookRemove;
    hooks.keypad = hookKeypad;
    hooks.accelerometer = hookAccelerometer;
    Layer::setInputHooks(hooks);
}

} // namespace engine
