#include "Extends/node/SwipNode.h"

using namespace engine;

namespace elf {

SwipNode* SwipNode::create() {
    auto* node = new SwipNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

SwipNode::SwipNode() : _swipDecoder(SwipTouchDecoder::create()) { setEventDecoder(_swipDecoder.get()); }

// A glide must not go on in a node out of the tree.
void SwipNode::onExit() {
    StayIndexReporter::stopSnapActions(this);
    TouchNode::onExit();
}

} // namespace elf
