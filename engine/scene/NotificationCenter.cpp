/*
 * Keeps one ordered list of registrations and, on a post, calls those whose name matches and whose
 * object filter lets the posted object through. A registration holds a script handler, a function
 * or a member selector, and calls the first of these it finds. Adding refuses a null name or a
 * target and name already paired in the list. Script handlers are reached through one hook shared
 * by all registrations, so it must be set before a post can reach them.
 */
#include "engine/scene/NotificationCenter.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include <cstring>

namespace engine {

static NotificationScriptHook sScriptHook = nullptr;

NotificationObserver::NotificationObserver(Ref* target, SEL_CallFuncO selector, const char* name, Ref* object)
    : _target(target), _selector(selector), _name(name ? name : ""), _object(object) {}

NotificationObserver::NotificationObserver(Ref* target, std::function<void(Ref*)> fn, const char* name, Ref* object)
    : _target(target), _fn(std::move(fn)), _name(name ? name : ""), _object(object) {}

NotificationObserver::~NotificationObserver() {
    // A registration owns its handler, so erasing it releases the handler once the last reference
    // goes. A post in progress holds such references and can delay that.
    if (_handler) Node::releaseScriptHandler(_handler);
}

void NotificationObserver::performSelector(Ref* object) {
    if (_handler) {
        // A handler takes precedence and ends the call even while no hook is set.
        if (sScriptHook) sScriptHook(_handler, _name.c_str(), object);
        return;
    }
    if (_fn) {
        _fn(object);
        return;
    }
    if (_target && _selector) (_target->*_selector)(object);
}

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* c = new NotificationCenter();
    return c;
}

void NotificationCenter::setScriptHook(NotificationScriptHook hook) { sScriptHook = hook; }

bool NotificationCenter::observerExisted(Ref* target, const char* name) const {
    // Targets match by address and names by content. The name must not be null here, so callers
    // test it first.
    for (auto& o : _observers)
        if (o->getTarget() == target && std::strcmp(o->getName(), name) == 0) return true;
    return false;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const char* name, Ref* object) {
    if (!name) return;
    if (observerExisted(target, name)) return;
    _observers.emplace_back(autoreleased(new NotificationObserver(target, selector, name, object)));
}

void NotificationCenter::addObserver(Ref* target, std::function<void(Ref*)> fn, const char* name, Ref* object) {
    if (!name || !fn) return;
    if (observerExisted(target, name)) return;
    _observers.emplace_back(autoreleased(new NotificationObserver(target, std::move(fn), name, object)));
}

void NotificationCenter::removeObserver(Ref* target, const char* name) {
    if (!name) return;
    for (auto it = _observers.begin(); it != _observers.end(); ++it)
        if ((*it)->getTarget() == target && std::strcmp((*it)->getName(), name) == 0) {
            // Erasing invalidates the iterator, so the loop has to stop here. One match is enough
            // because adding refuses a second registration of the same pair.
            _observers.erase(it);
            return;
        }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    for (auto it = _observers.begin(); it != _observers.end();) {
        if ((*it)->getTarget() == target) {
            // erase() returns the element after the removed one, so only the other branch
            // advances.
            it = _observers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void NotificationCenter::registerScriptObserver(Ref* target, int handler, const char* name) {
    if (!name || observerExisted(target, name)) {
        // The centre owns handlers it is given, even refused ones.
        if (handler) Node::releaseScriptHandler(handler);
        return;
    }
    // The typed null selects the selector constructor. The handler set next is then the only thing
    // this registration can call.
    auto* o = new NotificationObserver(target, SEL_CallFuncO(nullptr), name, nullptr);
    o->setHandler(handler);
    _observers.emplace_back(autoreleased(o));
}

void NotificationCenter::unregisterScriptObserver(Ref* target, const char* name) {
    if (!name) return;
    // Registrations with handler 0 are passed over, so one made by addObserver stays.
    for (auto it = _observers.begin(); it != _observers.end(); ++it)
        if ((*it)->getTarget() == target && (*it)->getHandler() && std::strcmp((*it)->getName(), name) == 0) {
            _observers.erase(it);
            return;
        }
}

void NotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const char* name, Ref* object) {
    if (!name) return;
    // Observers may add or remove observers (themselves included) while called.
    std::vector<RefPtr<NotificationObserver>> snapshot = _observers;
    for (auto& o : snapshot) {
        if (std::strcmp(name, o->getName()) != 0) continue;
        // The copy keeps removed registrations alive, so each is looked up again in the live list.
        // One removed by an earlier callback is skipped, and one added during the post waits for
        // the next.
        bool stillRegistered = false;
        for (auto& live : _observers)
            if (live.get() == o.get()) stillRegistered = true;
        if (!stillRegistered) continue;
        // With filter A, posting A or null gets through and posting B does not.
        if (o->getObject() == object || !o->getObject() || !object) o->performSelector(object);
    }
}

int NotificationCenter::getObserverHandlerByName(const char* name) const {
    if (!name) return 0;
    for (auto& o : _observers)
        if (o->getHandler() && std::strcmp(name, o->getName()) == 0) return o->getHandler();
    return 0;
}

} // namespace engine
