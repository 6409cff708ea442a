#pragma once
#include "Extends/node/ClickNode.h"

namespace elf {

// A click node that toggles: each tap flips the state, shows the selected or
// the unselected state image, then activates (with the trigger sound).
class CheckBoxNode : public ClickNode {
public:
    static CheckBoxNode* create();

    void trigger(engine::Node* node) override;
    void onInvalid() override;
    // Sets the state and activates, without sound.
    virtual void setStateSelected(bool selected);
    bool getStateSelected() const { return _stateSelected; }
    void setSelectedNode(engine::Node* node) { _selectedNode = node; }
    engine::Node* getSelectedNode() const { return _selectedNode.get(); }
    void setUnselectedNode(engine::Node* node) { _unselectedNode = node; }
    engine::Node* getUnselectedNode() const { return _unselectedNode.get(); }

protected:
    void showState();

    bool _stateSelected = false;
    engine::RefPtr<engine::Node> _selectedNode;
    engine::RefPtr<engine::Node> _unselectedNode;
};

} // namespace elf
