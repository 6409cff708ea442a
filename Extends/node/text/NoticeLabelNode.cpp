/*
 * Scrolls a row of children and clips them to the node. update moves the first child left and
 * lines the others up behind it, so the child order is the order of appearance. visit brackets the
 * drawing with beforeDraw and afterDraw, and the counter _pushedScissors keeps their pushes and
 * pops matched.
 */
#include "Extends/node/text/NoticeLabelNode.h"
#include "Extends/utils/ClipHelper.h"
#include "engine/base/Array.h"
#include <vector>

using namespace engine;

namespace elf {

NoticeLabelNode* NoticeLabelNode::create() {
    auto* node = new NoticeLabelNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return autoreleased(node);
}

void NoticeLabelNode::addChild(Node* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : -1); }

void NoticeLabelNode::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : -1); }

void NoticeLabelNode::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (static_cast<int>(getChildrenCount()) >= _maxChildCapacity) return;
    // The first item starts just beyond the right edge.
    if (getChildrenCount() == 0)
        child->setPosition(Point(getContentSize().width / 2 + child->getContentSize().width / 2, 0));
    ElfNode::addChild(child, zOrder, tag);
}

void NoticeLabelNode::update(float dt) {
    ElfNode::update(dt);
    Array* children = getChildren();
    if (!children || children->count() == 0) return;
    const float d = -dt * _velocity;
    const float w = getContentSize().width;
    // Removal waits until the loop ends, because taking a child out during it would shift the
    // indexes.
    std::vector<RefPtr<Node>> gone;
    Node* previous = nullptr;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<Node*>(children->objectAtIndex(i));
        const float cw = child->getContentSize().width;
        // Only the first child moves by velocity; the rest follow from it. With w = 300, a child
        // 100 wide at x = 0 puts one 60 wide at 0 + 50 + 30 + 300 = 380, which leaves 300 between
        // their edges.
        if (!previous)
            child->setPosition(Point(child->getPosition().x + d, 0));
        else
            child->setPosition(
                Point(previous->getPosition().x + previous->getContentSize().width / 2 + cw / 2 + w, 0));
        // With w = 300 and cw = 100 the child goes once x is below -200, when its right edge
        // passes -150.
        if (child->getPosition().x < -w / 2 - cw / 2) gone.emplace_back(child);
        previous = child;
    }
    for (auto& child : gone) removeChild(child.get(), true);
}

void NoticeLabelNode::beforeDraw() {
    ClipHelper::pushScissor(this);
    ++_pushedScissors;
}

void NoticeLabelNode::afterDraw() {
    // Only what this ticker pushed is popped: an enclosing clip stays in force.
    if (_pushedScissors <= 0) return;
    --_pushedScissors;
    ClipHelper::popScissor();
}

void NoticeLabelNode::visit() {
    if (!isVisible()) return;
    beforeDraw();
    ElfNode::visit();
    afterDraw();
}

} // namespace elf
