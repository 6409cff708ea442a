/*
 * Breaks a node's children into rows that fit a designed width and stacks the rows downwards
 * around the node's centre. Structural changes only set a mark; visit sorts the children, lays out
 * if marked and then draws. The setters for width, space and alignment store their value without
 * marking, so setNeedLayout has to follow them.
 */
#include "Extends/node/LinearLayout2D.h"
#include <algorithm>
#include <vector>

using namespace engine;

namespace elf {

LinearLayout2D::LinearLayout2D() { LinearLayout2D::init(); }

bool LinearLayout2D::init() {
    // Subclasses' create() calls init again after the constructor did.
    if (_initialised) return true;
    _initialised = ElfNode::init();
    return _initialised;
}

void LinearLayout2D::setNeedLayout() { _needLayout = true; }

void LinearLayout2D::addChild(Node* child, int zOrder, int tag) {
    ElfNode::addChild(child, zOrder, tag);
    setNeedLayout();
}

void LinearLayout2D::removeChild(Node* child, bool cleanup) {
    ElfNode::removeChild(child, cleanup);
    setNeedLayout();
}

void LinearLayout2D::removeAllChildrenWithCleanup(bool cleanup) {
    ElfNode::removeAllChildrenWithCleanup(cleanup);
    setNeedLayout();
}

void LinearLayout2D::reorderChild(Node* child, int zOrder) {
    ElfNode::reorderChild(child, zOrder);
    setNeedLayout();
}

void LinearLayout2D::sortAllChildren() {
    if (_reorderChildDirty) setNeedLayout();
    ElfNode::sortAllChildren();
}

void LinearLayout2D::updateChildPos() {
    RefPtr<Node> keep(this);
    const float D = _designedWidth, sp = _space;
    const unsigned int n = getChildrenCount();
    if (n == 0) {
        setContentSize(Size(D, 0));
        return;
    }
    struct Row {
        float width = 0, height = 0;
        unsigned int first = 0, count = 0;
    };
    std::vector<Row> rows(1);
    for (unsigned int i = 0; i < n; ++i) {
        const Size& s = static_cast<Node*>(_children->objectAtIndex(i))->getContentSize();
        Row& row = rows.back();
        // The trailing space counts towards the limit, and an exact fit stays. With D 200 and
        // space 10, widths 90, 90 and 50 take 100, 100 and 60, so the third child starts a second
        // row.
        if (s.width + sp + row.width > D) {
            // A first child wider than D leaves an empty first row behind.
            Row next;
            next.width = s.width + sp;
            next.height = s.height;
            next.first = i;
            next.count = 1;
            rows.push_back(next);
        } else {
            if (row.count == 0) row.first = i;
            row.width += s.width + sp;
            row.height = std::max(row.height, s.height);
            ++row.count;
        }
    }
    float total = 0;
    for (const Row& r : rows) total += r.height;
    const int align = rows.size() == 1 ? _singleLineAlign : _horizontalAlign;
    // Sizing first: the children are placed from the new centre.
    setContentSize(Size(D, total));

    float y0 = total / 2;
    for (const Row& r : rows) {
        const float y = y0 - r.height / 2;
        // For D 200, a row 60 wide starts at -100 (left), 40 (right) or -30 (centred). Each child
        // goes to the middle of its slot, whatever its anchor.
        float x = align == 1 ? D / 2 - r.width : align == 2 ? -r.width / 2 : -D / 2;
        for (unsigned int k = 0; k < r.count && r.first + k < getChildrenCount(); ++k) {
            RefPtr<Node> child(static_cast<Node*>(_children->objectAtIndex(r.first + k)));
            const float w = child->getContentSize().width;
            child->setPosition(Point(x + (w + sp) / 2, y));
            x += w + sp;
        }
        y0 -= r.height;
    }
}

void LinearLayout2D::layout() {
    updateChildPos();
    // Cleared last, so marks raised while placing the children cause no second pass.
    _needLayout = false;
}

void LinearLayout2D::visit() {
    if (!_visible) return;
    // Rows follow the array order, so sorting comes before the layout; a hidden node keeps its
    // mark until it is shown.
    sortAllChildren();
    if (_needLayout) layout();
    ElfNode::visit();
}

} // namespace elf
