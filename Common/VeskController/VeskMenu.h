/*
 * Declares a menu layer with its own event listener, whose appearance is controlled by the manager
 * through show and hide.
 */
#pragma once
#include "Common/VeskEventListener.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace VESK {

// A layer shown on the manager's menu plane; scripts build its content.
class VeskMenu : public engine::Layer {
public:
    static VeskMenu* createMenu(); // autoreleased
    VeskMenu();
    ~VeskMenu() override;

    virtual void show();
    virtual void hide();
    // Empty by default, like setEnabled, so a subclass overrides just the hooks it needs.
    virtual void updateMenu(VeskObject* data) { (void)data; }
    virtual void setEnabled(bool enabled) { (void)enabled; }

    // The overloads differ in the callback type alone; both add to the one listener this menu
    // owns.
    void registerEvent(uint32_t eventId, VeskEventCallFunc0 func) { _listener->addEvent(eventId, func); }
    void registerEvent(uint32_t eventId, VeskEventCallFunc1 func) { _listener->addEvent(eventId, func); }
    VeskEventListener* getEventListener() const { return _listener.get(); }

private:
    engine::RefPtr<VeskEventListener> _listener;
};

} // namespace VESK
