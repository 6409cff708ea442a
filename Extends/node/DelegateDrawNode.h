#pragma once
#include "Extends/node/ElfDelegateNode.h"

namespace elf {

// Draws a node that lives elsewhere in the tree a second time, at this node's
// place: the delegate keeps its own position, anchor, size and colour, taken
// relative to this node's bottom-left corner.
class DelegateDrawNode : public ElfDelegateNode {
public:
    static DelegateDrawNode* create();
    ~DelegateDrawNode() override;

    // Retains node and releases the previous delegate; nothing of node changes.
    void setDelegateNode(engine::Node* node) override;
    void updateDelegateNodeContentSize() override {}
    void setResid(const char* resid) override;
    void setAnchorPoint(const engine::Point& anchor) override;
    // This node's own size only: the delegate keeps its size.
    void setContentSize(const engine::Size& size) override;
    void updateColor() override {}
};

} // namespace elf
