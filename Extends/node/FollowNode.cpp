/*
 * Wires a follow decoder into the touch handling and binds it again on every visit, before
 * TouchNode::visit runs.
 */
#include "Extends/node/FollowNode.h"

using namespace engine;

namespace elf {

FollowNode* FollowNode::create() {
    auto* node = new FollowNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

FollowNode::FollowNode() : _followDecoder(FollowEventDecoder::create()) {
    _priorityLevel = kFollowPriority;
    setEventDecoder(_followDecoder.get());
}

void FollowNode::visit() {
    _followDecoder->bind();
    TouchNode::visit();
}

} // namespace elf
