#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// A grid of fixed cells, `DimensionX` columns filled row by row from the top
// left, with margins around it; sizes itself to the grid and puts each child
// at its cell's centre. Lays out when drawn after a change.
class Layout2DNode : public ElfNode {
public:
    static Layout2DNode* create();

    void setMarginTop(int v);
    int getMarginTop() const { return _marginTop; }
    void setMarginBottom(int v);
    int getMarginBottom() const { return _marginBottom; }
    void setMarginLeft(int v);
    int getMarginLeft() const { return _marginLeft; }
    void setMarginRight(int v);
    int getMarginRight() const { return _marginRight; }
    // Values below 1 are ignored.
    void setDimensionX(int columns);
    int getDimensionX() const { return _dimensionX; }
    void setDimensionXSpace(int width);
    int getDimensionXSpace() const { return _dimensionXSpace; }
    void setDimensionYSpace(int height);
    int getDimensionYSpace() const { return _dimensionYSpace; }

    void setNeedLayout() override;
    bool getNeedLayout() const { return _needLayout; }
    void calcSize();
    // Centre of cell `index` for the current size.
    engine::Point getPos(int index);
    void calcPos();
    virtual void layout();

    using ElfNode::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    using engine::Node::removeChild;
    void removeChild(engine::Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(engine::Node* child, int zOrder) override;
    void sortAllChildren() override;
    void visit() override;

protected:
    bool _needLayout = false;
    int32_t _marginTop = 0, _marginBottom = 0, _marginLeft = 0, _marginRight = 0;
    int32_t _dimensionX = 2;
    int32_t _dimensionXSpace = 50;
    int32_t _dimensionYSpace = 50;
};

} // namespace elf
