#pragma once
#include "Extends/node/TouchNode.h"
#include "engine/scene/MenuItem.h"

namespace elf {

// A touch node that can be activated: a native target and member function
// (not retained), then a script handler given the item's tag. Disabled items
// do not activate.
class ElfMenuItem : public TouchNode {
public:
    static ElfMenuItem* create(engine::Ref* target, engine::SEL_MenuHandler selector);
    static ElfMenuItem* itemWithTarget(engine::Ref* target, engine::SEL_MenuHandler selector) {
        return create(target, selector);
    }
    ElfMenuItem();
    ~ElfMenuItem() override;
    bool init() override;
    virtual bool initWithTarget(engine::Ref* target, engine::SEL_MenuHandler selector);
    void setTarget(engine::Ref* target, engine::SEL_MenuHandler selector);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled();
    virtual void setEnabled(bool enabled);
    virtual bool isSelected();

    // The item's own handler (not the node's enter/exit handler); it belongs
    // to the item from here on and replaces (and releases) the previous one.
    void registerScriptHandler(int handler) override;
    void unregisterScriptHandler() override;
    int getItemScriptHandler() const { return _scriptHandler; }

    // The rectangle in the parent's space.
    engine::Rect rect();

protected:
    bool _enabled = true;
    bool _selected = false;
    engine::Ref* _target = nullptr; // not retained: the target owns the item
    engine::SEL_MenuHandler _selector = nullptr;
    int _scriptHandler = 0;
};

} // namespace elf
