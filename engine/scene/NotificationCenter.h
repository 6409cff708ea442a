#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <functional>
#include <string>
#include <vector>

namespace engine {

using SEL_CallFuncO = void (Ref::*)(Ref*);
#define callfuncO_selector(SEL) (static_cast<::engine::SEL_CallFuncO>(&SEL))

// Calls a script observer: (handler, notification name, posted object).
using NotificationScriptHook = void (*)(int handler, const char* name, Ref* object);

// One registration: a target and what to call when a notification of its name
// is posted (with its object, or any object when either side has none).
class NotificationObserver : public Ref {
public:
    NotificationObserver(Ref* target, SEL_CallFuncO selector, const char* name, Ref* object);
    NotificationObserver(Ref* target, std::function<void(Ref*)> fn, const char* name, Ref* object);
    ~NotificationObserver() override;
    void performSelector(Ref* object);
    Ref* getTarget() const { return _target; }
    SEL_CallFuncO getSelector() const { return _selector; }
    const char* getName() const { return _name.c_str(); }
    Ref* getObject() const { return _object; }
    int getHandler() const { return _handler; }
    void setHandler(int handler) { _handler = handler; }

private:
    Ref* _target;  // not retained: observers remove themselves before they go away
    SEL_CallFuncO _selector = nullptr;
    std::function<void(Ref*)> _fn;
    std::string _name;
    Ref* _object;  // not retained: only compared with the posted object
    int _handler = 0;
};

// Posts named notifications to observers, in order of registration.
class NotificationCenter : public Ref {
public:
    static NotificationCenter* getInstance();
    static NotificationCenter* sharedNotificationCenter() { return getInstance(); }

    // A target registers once per name; further adds of the same pair are ignored.
    void addObserver(Ref* target, SEL_CallFuncO selector, const char* name, Ref* object);
    void addObserver(Ref* target, std::function<void(Ref*)> fn, const char* name, Ref* object);
    void removeObserver(Ref* target, const char* name);
    // Returns how many registrations were removed.
    int removeAllObservers(Ref* target);
    // The handler belongs to the centre from here on.
    void registerScriptObserver(Ref* target, int handler, const char* name);
    void unregisterScriptObserver(Ref* target, const char* name);
    void postNotification(const char* name);
    void postNotification(const char* name, Ref* object);
    int getObserverHandlerByName(const char* name) const;
    unsigned int observerCount() const { return unsigned(_observers.size()); }

    static void setScriptHook(NotificationScriptHook hook);

private:
    NotificationCenter() = default;
    bool observerExisted(Ref* target, const char* name) const;
    std::vector<RefPtr<NotificationObserver>> _observers;
};

} // namespace engine
