/*
 * Scales a node by a rule computed from the window size, reapplied on each setter call and on
 * entering the scene. Unlike the position rule it needs no parent.
 */
#include "Extends/node/FitScaleNode.h"

using namespace engine;

namespace elf {

FitScaleNode* FitScaleNode::create() {
    auto* node = new FitScaleNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void FitScaleNode::effectScale(Node* node, const FitRule& rule) {
    if (!rule.enabled) return;
    // The result replaces the node's scale and is not multiplied into it. A weight of (0, 0) with
    // value (1, 1) gives scale 1 in any window.
    Point s = rule.compute();
    node->setScaleX(s.x);
    node->setScaleY(s.y);
}

void FitScaleNode::setScaleFitEnable(bool enable) {
    _scale.enabled = enable;
    effectScale();
}
void FitScaleNode::setScaleEdgeFitType(int type) {
    _scale.type = type;
    effectScale();
}
void FitScaleNode::setScaleWeightPoint(const Point& weight) {
    _scale.weight = weight;
    effectScale();
}
void FitScaleNode::setScaleValuePoint(const Point& value) {
    _scale.value = value;
    effectScale();
}
void FitScaleNode::effectScale() { effectScale(this, _scale); }

void FitScaleNode::onEnter() {
    effectScale();
    ElfNode::onEnter();
}

} // namespace elf
