/*
 * Places children edge to edge in one line around the node's centre and sizes the node to fit
 * them. Adding, removing or reordering only sets a mark, which update turns into a layout once the
 * base update has run. With auto layout on, every update lays out, which also catches children
 * that change size or scale without marking the line.
 */
#include "Extends/node/LinearLayoutNode.h"
#include <algorithm>
#include <cmath>

using namespace engine;

namespace elf {

LinearLayoutNode* LinearLayoutNode::create() {
    auto* node = new LinearLayoutNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void LinearLayoutNode::setNeedLayout() { _needLayout = true; }

void LinearLayoutNode::addChild(Node* child, int zOrder, int tag) {
    ElfNode::addChild(child, zOrder, tag);
    setNeedLayout();
}

void LinearLayoutNode::removeChild(Node* child, bool cleanup) {
    ElfNode::removeChild(child, cleanup);
    setNeedLayout();
}

void LinearLayoutNode::removeAllChildrenWithCleanup(bool cleanup) {
    ElfNode::removeAllChildrenWithCleanup(cleanup);
    setNeedLayout();
}

void LinearLayoutNode::reorderChild(Node* child, int zOrder) {
    ElfNode::reorderChild(child, zOrder);
    setNeedLayout();
}

void LinearLayoutNode::update(float dt) {
    ElfNode::update(dt);
    if (_needLayout || _autoLayout) layout();
}

namespace {

Size measured(Node* child, bool withScale) {
    Size s = child->getContentSize();
    if (withScale) {
        // The sign is dropped, so a child mirrored with scale -1 still takes its full width.
        s.width *= std::fabs(child->getScaleX());
        s.height *= std::fabs(child->getScaleY());
    }
    return s;
}

} // namespace

void LinearLayoutNode::layout() {
    RefPtr<Node> keep(this);
    const bool horizontal = _orientation != 1 && _orientation != 3;
    float totalW = 0, totalH = 0;
    unsigned int n = getChildrenCount();
    for (unsigned int i = 0; i < n; ++i) {
        Size s = measured(static_cast<Node*>(_children->objectAtIndex(i)), _calcSizeWithScale);
        if (horizontal) {
            totalW += s.width;
            totalH = std::max(totalH, s.height);
        } else {
            totalW = std::max(totalW, s.width);
            totalH += s.height;
        }
    }
    // Only a real change moves the children and tells a layout parent.
    if (ElfNode::getContentSize() != Size(totalW, totalH)) setContentSize(Size(totalW, totalH));

    // c is the edge reached so far, shifted by half the total so that the line is centred on 0.
    // With widths 40 and 60 and centre anchors, orientation 0 gives x -30 and 20, orientation 2
    // gives 30 and -20.
    float c = 0;
    for (unsigned int i = 0; i < getChildrenCount(); ++i) {
        RefPtr<Node> child(static_cast<Node*>(_children->objectAtIndex(i)));
        Size s = measured(child.get(), _calcSizeWithScale);
        const Point& a = child->getAnchorPoint();
        switch (_orientation) {
        case 2:
            // Here c is a right edge, so the position lies 1 - a.x of the width to its left.
            child->setPosition(Point(c - (1 - a.x) * s.width + totalW / 2, 0));
            c -= s.width;
            break;
        case 3:
            child->setPosition(Point(0, c + s.height * a.y - totalH / 2));
            c += s.height;
            break;
        case 1:
            child->setPosition(Point(0, c - (1 - a.y) * s.height + totalH / 2));
            c -= s.height;
            break;
        default:
            child->setPosition(Point(c + s.width * a.x - totalW / 2, 0));
            c += s.width;
            break;
        }
    }
    // Cleared last, so a mark raised by the resize or the moves above asks for no further pass.
    _needLayout = false;
}

} // namespace elf
