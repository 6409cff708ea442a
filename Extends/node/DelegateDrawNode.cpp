#include "Extends/node/DelegateDrawNode.h"

using namespace engine;

namespace elf {

DelegateDrawNode* DelegateDrawNode::create() {
    auto* node = new DelegateDrawNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

DelegateDrawNode::~DelegateDrawNode() {
    // The delegate lives elsewhere and stays on screen there: only let go of
    // it, its children are not ours to remove.
    _delegate = nullptr;
}

void DelegateDrawNode::setDelegateNode(Node* node) { storeDelegate(node); }

void DelegateDrawNode::setResid(const char*) {}

void DelegateDrawNode::setAnchorPoint(const Point& anchor) { ElfNode::setAnchorPoint(anchor); }

void DelegateDrawNode::setContentSize(const Size& size) { ElfNode::setContentSize(size); }

} // namespace elf
