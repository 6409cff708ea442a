/*
 * Creates animation frames, returning null when init fails.
 */
#include "Extends/node/animate/AnimateFrameNode.h"

namespace elf {

AnimateFrameNode* AnimateFrameNode::create() {
    auto* node = new AnimateFrameNode();
    if (node->init()) return engine::autoreleased(node);
    delete node;
    return nullptr;
}

} // namespace elf
