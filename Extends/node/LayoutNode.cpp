/*
 * Spaces children evenly along one axis in their sorted order, either centred on the origin or, in
 * the fixed modes, starting from it. Changes only raise _needLayout; visit sorts, lays out if
 * needed and then draws, so several changes in one frame cost one layout.
 */
#include "Extends/node/LayoutNode.h"

using namespace engine;

namespace elf {

LayoutNode* LayoutNode::create() {
    auto* node = new LayoutNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void LayoutNode::setSpace(float space) {
    if (space == _space) return;
    _space = space;
    setNeedLayout();
}

void LayoutNode::setMode(int mode) {
    if (mode == _mode) return;
    _mode = mode;
    setNeedLayout();
}

void LayoutNode::setNeedLayout() { _needLayout = true; }

void LayoutNode::addChild(Node* child, int zOrder, int tag) {
    ElfNode::addChild(child, zOrder, tag);
    setNeedLayout();
}

void LayoutNode::removeChild(Node* child, bool cleanup) {
    ElfNode::removeChild(child, cleanup);
    setNeedLayout();
}

void LayoutNode::removeAllChildrenWithCleanup(bool cleanup) {
    ElfNode::removeAllChildrenWithCleanup(cleanup);
    setNeedLayout();
}

void LayoutNode::reorderChild(Node* child, int zOrder) {
    ElfNode::reorderChild(child, zOrder);
    setNeedLayout();
}

void LayoutNode::sortAllChildren() {
    // Checked ahead of the base call, since sorting may reset the dirty flag.
    if (_reorderChildDirty) setNeedLayout();
    ElfNode::sortAllChildren();
}

// The space runs from position to position and ignores child sizes. Three children 10 apart land
// at -10, 0 and 10 in the default mode, and at 0, 10 and 20 in kLeft2RightFixed. An unknown mode
// is laid out as the default, centred from left to right.
void LayoutNode::updateChildPos() {
    const unsigned int n = getChildrenCount();
    // The count is a float because 1 - n in unsigned arithmetic would wrap around for n above 1.
    const float s = _space, count = float(n);
    for (unsigned int i = 0; i < getChildrenCount(); ++i) {
        RefPtr<Node> child(static_cast<Node*>(_children->objectAtIndex(i)));
        const float k = float(i);
        switch (_mode) {
        case kRight2Left: child->setPosition(Point((count - 1) * s / 2 - k * s, 0)); break;
        case kBottom2Top: child->setPosition(Point(0, (1 - count) * s / 2 + k * s)); break;
        case kTop2Bottom: child->setPosition(Point(0, (count - 1) * s / 2 - k * s)); break;
        case kLeft2RightFixed: child->setPosition(Point(k * s, 0)); break;
        case kRight2LeftFixed: child->setPosition(Point(-k * s, 0)); break;
        case kBottom2TopFixed: child->setPosition(Point(0, k * s)); break;
        case kTop2BottomFixed: child->setPosition(Point(0, -k * s)); break;
        default: child->setPosition(Point((1 - count) * s / 2 + k * s, 0)); break;
        }
    }
}

void LayoutNode::layout() {
    RefPtr<Node> keep(this);
    updateChildPos();
    _needLayout = false;
}

void LayoutNode::visit() {
    // A hidden node keeps its layout mark and is laid out when next visible.
    if (!_visible) return;
    // Sorting first, so that an order change is laid out before this draw.
    sortAllChildren();
    if (_needLayout) layout();
    ElfNode::visit();
}

} // namespace elf
