/*
 * Sizes a node from the window through a static function that FitAllNode shares. With the children
 * flag on, the direct children get the same size, but deeper descendants are not touched here.
 */
#include "Extends/node/FitSizeNode.h"
#include <vector>

using namespace engine;

namespace elf {

FitSizeNode* FitSizeNode::create() {
    auto* node = new FitSizeNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void FitSizeNode::effectSize(Node* node, const FitRule& rule, bool children) {
    if (!rule.enabled) return;
    // In a 960×640 window, type 2 with weight (1, 0.5) and value (0, -20) gives a size of 960×300.
    Point p = rule.compute();
    Size size(p.x, p.y);
    // Setting the size may run hooks that drop the node's last outside reference, and its children
    // are still read afterwards.
    RefPtr<Node> keep(node);
    node->setContentSize(size);
    if (!children || node->getChildrenCount() == 0) return;
    // A child's size hook may change the children: walk a copy.
    std::vector<RefPtr<Ref>> snapshot = node->getChildren()->data();
    for (auto& c : snapshot) static_cast<Node*>(c.get())->setContentSize(size);
}

void FitSizeNode::setSizeFitEnable(bool enable) {
    _size.enabled = enable;
    effectSize();
}
void FitSizeNode::setSizeEdgeFitType(int type) {
    _size.type = type;
    effectSize();
}
void FitSizeNode::setSizeWeightPoint(const Point& weight) {
    _size.weight = weight;
    effectSize();
}
void FitSizeNode::setSizeValuePoint(const Point& value) {
    _size.value = value;
    effectSize();
}
void FitSizeNode::setEffectChildrenSize(bool effect) {
    _effectChildrenSize = effect;
    effectSize();
}
void FitSizeNode::effectSize() { effectSize(this, _size, _effectChildrenSize); }

void FitSizeNode::onEnter() {
    effectSize();
    ElfNode::onEnter();
}

} // namespace elf
