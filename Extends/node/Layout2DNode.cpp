/*
 * Arranges children in a grid, deferring the work: setters and child changes only raise
 * _needLayout, and the next visible visit sorts the children, lays them out once and draws. A
 * child's cell follows from its index in the sorted array. Within a layout calcSize must run
 * before calcPos, because getPos measures from the content size.
 */
#include "Extends/node/Layout2DNode.h"
#include <algorithm>

using namespace engine;

namespace elf {

Layout2DNode* Layout2DNode::create() {
    auto* node = new Layout2DNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void Layout2DNode::setMarginTop(int v) { _marginTop = v; setNeedLayout(); }
void Layout2DNode::setMarginBottom(int v) { _marginBottom = v; setNeedLayout(); }
void Layout2DNode::setMarginLeft(int v) { _marginLeft = v; setNeedLayout(); }
void Layout2DNode::setMarginRight(int v) { _marginRight = v; setNeedLayout(); }
void Layout2DNode::setDimensionXSpace(int v) { _dimensionXSpace = v; setNeedLayout(); }
void Layout2DNode::setDimensionYSpace(int v) { _dimensionYSpace = v; setNeedLayout(); }

void Layout2DNode::setDimensionX(int columns) {
    // calcSize and getPos both divide by the column count, so it must stay at least 1.
    if (columns < 1) return;
    _dimensionX = columns;
    setNeedLayout();
}

void Layout2DNode::setNeedLayout() { _needLayout = true; }

void Layout2DNode::addChild(Node* child, int zOrder, int tag) {
    ElfNode::addChild(child, zOrder, tag);
    setNeedLayout();
}

void Layout2DNode::removeChild(Node* child, bool cleanup) {
    ElfNode::removeChild(child, cleanup);
    setNeedLayout();
}

void Layout2DNode::removeAllChildrenWithCleanup(bool cleanup) {
    ElfNode::removeAllChildrenWithCleanup(cleanup);
    setNeedLayout();
}

void Layout2DNode::reorderChild(Node* child, int zOrder) {
    ElfNode::reorderChild(child, zOrder);
    setNeedLayout();
}

void Layout2DNode::sortAllChildren() {
    // The flag is read before the base class sorts, as sorting may clear it.
    if (_reorderChildDirty) setNeedLayout();
    ElfNode::sortAllChildren();
}

// Five children in two columns give (5 + 2 - 1) / 2 = 3 rows; with 50-point cells and no margins
// that is 100 by 150. Fewer children than columns narrow the grid, and none leaves just the
// margins. The 64-bit sums avoid integer overflow.
void Layout2DNode::calcSize() {
    const int64_t m = _dimensionX, n = getChildrenCount();
    const int64_t rows = (n + m - 1) / m;
    const float width = float(int64_t(_marginLeft) + _marginRight + std::min(m, n) * _dimensionXSpace);
    const float height = float(int64_t(_marginTop) + _marginBottom + rows * _dimensionYSpace);
    setContentSize(Size(width, height));
}

// Positions are relative to the middle of the grid. In that 100 by 150 grid index 3 is column 1,
// row 1, giving x = -50 + 25 + 50 = 25 and y = 75 - 25 - 50 = 0.
Point Layout2DNode::getPos(int index) {
    const int m = _dimensionX;
    const int column = index % m, row = index / m;
    const Size& s = getContentSize();
    // The cell halves are whole points; the node's own half need not be.
    const float x = -s.width / 2 + float(_marginLeft + _dimensionXSpace / 2) + float(column) * float(_dimensionXSpace);
    const float y = s.height / 2 - float(_marginTop + _dimensionYSpace / 2) - float(row) * float(_dimensionYSpace);
    return Point(x, y);
}

void Layout2DNode::calcPos() {
    for (unsigned int i = 0; i < getChildrenCount(); ++i) {
        RefPtr<Node> child(static_cast<Node*>(_children->objectAtIndex(i)));
        child->setPosition(getPos(int(i)));
    }
}

void Layout2DNode::layout() {
    RefPtr<Node> keep(this);
    calcSize();
    calcPos();
    // Cleared last, so marks raised by the layout's own changes do not cause another one.
    _needLayout = false;
}

void Layout2DNode::visit() {
    if (!_visible) return;
    sortAllChildren();
    if (_needLayout) layout();
    ElfNode::visit();
}

} // namespace elf
