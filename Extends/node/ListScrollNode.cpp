#include "Extends/node/ListScrollNode.h"
#include "Extends/node/ListNode.h"
#include "Extends/utils/ClipHelper.h"

namespace elf {

ListScrollNode* ListScrollNode::create() {
    auto* bar = new ListScrollNode();
    if (bar->init()) return engine::autoreleased(bar);
    delete bar;
    return nullptr;
}

void ListScrollNode::visit() {
    // Only a bar drawn inside its clipping list steps out of the list's scissor;
    // anywhere else that entry is not the top of the stack.
    bool inside = false;
    if (_listNode && _listNode->isClipping())
        for (engine::Node* a = getParent(); a && !inside; a = a->getParent()) inside = a == _listNode;
    if (inside) ClipHelper::popScissor();
    BarNode::visit();
    if (inside) ClipHelper::pushScissor();
}

} // namespace elf
