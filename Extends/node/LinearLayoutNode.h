#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// Lines its children up edge to edge, each measured by its own size (times
// |scale| unless switched off) and placed by its anchor, and takes the line's
// size as its own. Orientations: 0 left to right, 1 top to bottom, 2 right to
// left, 3 bottom to top; any other value lays out as 0. It lays out in the
// scene's per-frame walk, which updates children first, so nested lines settle
// within one frame.
class LinearLayoutNode : public ElfNode {
public:
    static LinearLayoutNode* create();

    virtual void layout();
    void setNeedLayout() override;
    bool getNeedLayout() const { return _needLayout; }
    // Stores only: the next structural change or setNeedLayout applies it.
    void setOrientation(int orientation) { _orientation = orientation; }
    int getOrientation() const { return _orientation; }
    void setCalcSizeWithScale(bool on) { _calcSizeWithScale = on; }
    bool getCalcSizeWithScale() const { return _calcSizeWithScale; }
    // Lays out every frame, marked or not.
    void setAutoLayout(bool on) { _autoLayout = on; }
    bool getAutoLayout() const { return _autoLayout; }

    void update(float dt) override;
    using ElfNode::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    using engine::Node::removeChild;
    void removeChild(engine::Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(engine::Node* child, int zOrder) override;

protected:
    int _orientation = 0;
    bool _needLayout = false;
    bool _calcSizeWithScale = true;
    bool _autoLayout = false;
};

} // namespace elf
