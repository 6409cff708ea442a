#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// Spaces its children evenly along one axis, `space` apart, centred on itself
// (modes 0 to 3) or starting at its centre (the fixed modes 4 to 7); the other
// coordinate is 0. Lays out when drawn after a change; its own size stays.
class LayoutNode : public ElfNode {
public:
    enum Mode {
        kLeft2Right, kRight2Left, kBottom2Top, kTop2Bottom,
        kLeft2RightFixed, kRight2LeftFixed, kBottom2TopFixed, kTop2BottomFixed
    };
    static LayoutNode* create();

    void setSpace(float space);
    float getSpace() const { return _space; }
    // Modes outside 0..7 lay out as 0.
    void setMode(int mode);
    int getMode() const { return _mode; }
    void setNeedLayout() override;
    bool getNeedLayout() const { return _needLayout; }
    virtual void layout();
    void updateChildPos();

    using ElfNode::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    using engine::Node::removeChild;
    void removeChild(engine::Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(engine::Node* child, int zOrder) override;
    void sortAllChildren() override;
    void visit() override;

protected:
    float _space = 100.0f;
    int _mode = 0;
    bool _needLayout = false;
};

} // namespace elf
