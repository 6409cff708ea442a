/*
 * Passes on TouchNode's hit test as it is when _shieldInOrOut is true, and inverts it when false,
 * so points outside count.
 */
#include "Extends/node/ShieldNode.h"
#include "Extends/EventDecode/ShieldEventDecoder.h"

namespace elf {

ShieldNode* ShieldNode::create() {
    auto* node = new ShieldNode();
    if (node->init()) return engine::autoreleased(node);
    delete node;
    return nullptr;
}

ShieldNode::ShieldNode() { setEventDecoder(ShieldEventDecoder::create()); }

bool ShieldNode::isTouchInSize(float x, float y) { return _shieldInOrOut == TouchNode::isTouchInSize(x, y); }

} // namespace elf
