#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// Wraps its children into rows no wider than the designed width, each child
// taking its width plus `space`; rows are aligned left (0), right (1) or
// centred (2), the single-line align applying when everything fits one row.
// Its size is the designed width by the rows' total height. Lays out when
// drawn after a change.
class LinearLayout2D : public ElfNode {
public:
    // Scripts make it with `new` (there is no create): the constructor
    // initialises, so such a node draws and lays out.
    LinearLayout2D();

    void setDesignedWidth(float width) { _designedWidth = width; }
    float getDesignedWidth() const { return _designedWidth; }
    // Values other than 1 and 2 align left.
    void setHorizontalAlign(int align) { _horizontalAlign = align; }
    int getHorizontalAlign() const { return _horizontalAlign; }
    void setSingleLineAlign(int align) { _singleLineAlign = align; }
    int getSingleLineAlign() const { return _singleLineAlign; }
    void setSpace(float space) { _space = space; }
    float getSpace() const { return _space; }

    void setNeedLayout() override;
    bool getNeedLayout() const { return _needLayout; }
    virtual void layout();
    virtual void updateChildPos();

    bool init() override;
    using ElfNode::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    using engine::Node::removeChild;
    void removeChild(engine::Node* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(engine::Node* child, int zOrder) override;
    void sortAllChildren() override;
    void visit() override;

protected:
    float _designedWidth = 200.0f;
    int32_t _horizontalAlign = 0;
    float _space = 0;
    int32_t _singleLineAlign = 0;
    bool _needLayout = false;

private:
    bool _initialised = false;
};

} // namespace elf
