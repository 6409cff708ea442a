/*
 * Flips a selected flag on a trigger and shows one of two optional state images before handing
 * over to the base class for activation.
 */
#include "Extends/node/CheckBoxNode.h"

using namespace engine;

namespace elf {

CheckBoxNode* CheckBoxNode::create() {
    auto* node = new CheckBoxNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void CheckBoxNode::showState() {
    if (_selectedNode) _selectedNode->setVisible(_stateSelected);
    if (_unselectedNode) _unselectedNode->setVisible(!_stateSelected);
}

void CheckBoxNode::trigger(Node* node) {
    // Flipped before activation, so a handler reading the state gets the new one.
    _stateSelected = !_stateSelected;
    showState();
    ClickNode::trigger(node);
}

void CheckBoxNode::setStateSelected(bool selected) {
    _stateSelected = selected;
    showState();
    ClickNode::trigger(nullptr);
}

void CheckBoxNode::onInvalid() {
    ClickNode::onInvalid();
    // Both images stay hidden until showState() runs again.
    if (_selectedNode) _selectedNode->setVisible(false);
    if (_unselectedNode) _unselectedNode->setVisible(false);
    _stateSelected = false;
}

} // namespace elf
