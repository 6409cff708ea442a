/*
 * Keeps a node at a point of the window by computing the rule and handing the result to NodeHelper
 * as a screen position. A setter called before the node has a parent only stores its value, and
 * onEnter applies it later.
 */
#include "Extends/node/FitPositionNode.h"
#include "Extends/utils/NodeHelper.h"

using namespace engine;

namespace elf {

FitPositionNode* FitPositionNode::create() {
    auto* node = new FitPositionNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void FitPositionNode::effectPosition(Node* node, const FitRule& rule) {
    // Without a parent there is no space to convert into yet; entering the
    // scene applies it.
    if (rule.enabled && node->getParent()) NodeHelper::setPositionInScreen(node, rule.compute());
}

void FitPositionNode::setPositionFitEnable(bool enable) {
    _position.enabled = enable;
    effectPosition();
}
void FitPositionNode::setPositionEdgeFitType(int type) {
    _position.type = type;
    effectPosition();
}
void FitPositionNode::setPositionWeightPoint(const Point& weight) {
    _position.weight = weight;
    effectPosition();
}
void FitPositionNode::setPositionValuePoint(const Point& value) {
    _position.value = value;
    effectPosition();
}
void FitPositionNode::effectPosition() { effectPosition(this, _position); }

void FitPositionNode::onEnter() {
    // The node has its parent by now, so an enabled rule takes effect here, before the base
    // class's enter handling.
    effectPosition();
    ElfNode::onEnter();
}

} // namespace elf
