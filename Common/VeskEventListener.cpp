/*
 * Keeps one target's callbacks keyed by event number and puts itself on or off the event manager's
 * list. When the manager passes an event in, a linear search finds the callback, whose result says
 * whether the event was handled. A number without a callback gives false, which lets the manager
 * try another listener.
 */
#include "Common/VeskEventListener.h"
#include "Common/VeskEventManager.h"
#include "engine/scene/Node.h"

namespace VESK {

VeskEventListener* VeskEventListener::createWithTarget(engine::Ref* target) {
    auto* l = new VeskEventListener();
    // Set before any addEvent, because each callback is built with the target held at that moment.
    l->_target = target;
    return engine::autoreleased(l);
}

VeskEventListener::VeskEventListener() : _callbacks(engine::Array::create()) {}

VeskEventListener::~VeskEventListener() = default;

void VeskEventListener::active() { VeskEventManager::getInstance()->addEventListener(this); }

void VeskEventListener::resign() { VeskEventManager::getInstance()->removeEventListener(this); }

void VeskEventListener::removeEvents() { _callbacks->removeAllObjects(); }

EventCallBack* VeskEventListener::find(uint32_t eventId) const {
    for (const auto& item : *_callbacks) {
        // The cast is unchecked, so the array must hold nothing but EventCallBack objects, also
        // when reached through getCallbacks.
        auto* cb = static_cast<EventCallBack*>(item.get());
        if (cb->getEventId() == eventId) return cb;
    }
    return nullptr;
}

void VeskEventListener::addEvent(uint32_t eventId, VeskEventCallFunc0 func) {
    if (find(eventId)) return;
    _callbacks->addObject(EventCallBack::createWith(eventId, _target, func));
}

void VeskEventListener::addEvent(uint32_t eventId, VeskEventCallFunc1 func) {
    if (find(eventId)) return;
    _callbacks->addObject(EventCallBack::createWith(eventId, _target, func));
}

void VeskEventListener::addEvent(uint32_t eventId, int scriptHandler) {
    if (find(eventId)) {
        // The caller has handed this handler over, so a duplicate has to be released here or it
        // would leak.
        engine::Node::releaseScriptHandler(scriptHandler);
        return;
    }
    _callbacks->addObject(EventCallBack::createWithScript(eventId, _target, scriptHandler));
}

// Callbacks reached without an argument receive 0.
bool VeskEventListener::event(uint32_t eventId, engine::Ref* object) { return event(eventId, object, 0); }

bool VeskEventListener::event(uint32_t eventId, engine::Ref* object, int argument) {
    EventCallBack* cb = find(eventId);
    if (!cb) return false;
    engine::RefPtr<VeskEventListener> self(this); // the callback may resign us
    // The callback may call removeEvents, which empties the array; this reference keeps the entry
    // alive until it returns.
    engine::RefPtr<EventCallBack> keep(cb);
    return cb->executeFunc(object, argument);
}

} // namespace VESK
