#include "Extends/node/ClipNode.h"
#include "Extends/utils/ClipHelper.h"

using namespace engine;

namespace elf {

ClipNode* ClipNode::create() {
    auto* node = new ClipNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

bool ClipNode::isInClipSize(float x, float y) { return _clipable && isTouchInSize(x, y); }

void ClipNode::visit() {
    if (!_visible) return;
    RefPtr<Node> keep(this);
    // Pop exactly what was pushed: a child switching clipping during the visit
    // must not pop the entry of a clip further up.
    const bool pushed = _clipable;
    if (pushed) ClipHelper::pushScissor(this);
    ElfNode::visit();
    if (pushed) ClipHelper::popScissor();
}

} // namespace elf
