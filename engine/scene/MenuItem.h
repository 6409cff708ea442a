#pragma once
#include "engine/scene/Node.h"
#include <functional>

namespace engine {

class MenuItem;
using SEL_MenuHandler = void (Ref::*)(Ref*);
#define menu_selector(SEL) (static_cast<::engine::SEL_MenuHandler>(&SEL))

// Runs an item's script tap handler: (item, handler); the script host installs it.
using MenuItemScriptHook = void (*)(MenuItem* item, int handler);

// Something a Menu can select and activate: a target and member function (the
// target is not retained), a C++ callback, or a script tap handler.
class MenuItem : public NodeRGBA {
public:
    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(std::function<void(Ref*)> callback);
    ~MenuItem() override;
    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    // The item's rectangle in its parent's space.
    Rect rect();
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isSelected() const { return _selected; }
    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(std::function<void(Ref*)> callback) { _callback = std::move(callback); }

    // The handler belongs to the item from here on.
    virtual void registerScriptTapHandler(int handler);
    virtual void unregisterScriptTapHandler();
    int getScriptTapHandler() const { return _scriptTapHandler; }
    static void setScriptHook(MenuItemScriptHook hook);

protected:
    bool _selected = false;
    bool _enabled = true;
    Ref* _listener = nullptr; // not retained: the target owns the menu, not the other way round
    SEL_MenuHandler _selector = nullptr;
    std::function<void(Ref*)> _callback;
    int _scriptTapHandler = 0;
};

} // namespace engine
