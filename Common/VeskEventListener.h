#pragma once
#include "Common/IVeskEventListener.h"
#include "engine/base/RefPtr.h"

namespace VESK {

// The listener controllers, menus and dialogs own; its callbacks run on the
// owner (the target, not retained).
class VeskEventListener : public IVeskEventListener {
public:
    static VeskEventListener* createWithTarget(engine::Ref* target);
    VeskEventListener();
    ~VeskEventListener() override;

    // Appends itself to the manager's list (no duplicate check).
    void active() override;
    // Leaves the manager's list (its first occurrence).
    void resign() override;
    void removeEvents() override;
    // The first registration of an event number wins; a script handler that is
    // not stored is released.
    void addEvent(uint32_t eventId, VeskEventCallFunc0 func) override;
    void addEvent(uint32_t eventId, VeskEventCallFunc1 func) override;
    void addEvent(uint32_t eventId, int scriptHandler) override;
    bool event(uint32_t eventId, engine::Ref* object) override;
    bool event(uint32_t eventId, engine::Ref* object, int argument) override;

    engine::Ref* getTarget() const { return _target; }
    engine::Array* getCallbacks() const { return _callbacks.get(); }

private:
    EventCallBack* find(uint32_t eventId) const;

    engine::RefPtr<engine::Array> _callbacks;
    engine::Ref* _target = nullptr; // the owner; not retained
};

} // namespace VESK
