#pragma once
#include "Extends/node/ButtonNode.h"

namespace elf {

class TabEventDecoder;

// A radio-style button. On entering the scene it joins the tab array of its
// nearest ancestor that keeps one; triggering it presses it and releases the
// other tabs of its group in that array, so the chosen tab stays pressed.
class TabNode : public ButtonNode {
public:
    static TabNode* create(engine::Node* normal, engine::Node* pressed, engine::Node* invalid,
                           engine::Ref* target, engine::SEL_MenuHandler selector);
    static TabNode* create(engine::Node* normal, engine::Node* pressed, engine::Ref* target,
                           engine::SEL_MenuHandler selector);
    static TabNode* create(engine::Node* normal, engine::Node* pressed, engine::Node* invalid = nullptr);
    TabNode();
    ~TabNode() override;

    void setTriggerOnDown(bool onDown);
    bool getTriggerOnDown();
    void setTabGroupId(int id) { _tabGroupId = id; }
    int getTabGroupId() const { return _tabGroupId; }
    // Leaves the old array; the new one is stored, not joined.
    void setTabArray(engine::Array* array);
    engine::Array* getTabArray() const { return _tabArray; }
    TabEventDecoder* getTabDecoder() const { return _tabDecoder.get(); }

    void trigger(engine::Node* node) override;
    void onEnter() override;
    void onExit() override;

private:
    engine::Array* _tabArray = nullptr; // the manager's, not owned; left on exit
    int _tabGroupId = 0;
    engine::RefPtr<TabEventDecoder> _tabDecoder;
};

} // namespace elf
