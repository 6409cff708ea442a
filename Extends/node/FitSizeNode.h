#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/node/FitRule.h"

namespace elf {

// Takes a size computed from the window size when it enters the running
// scene, optionally giving the same size to every direct child.
class FitSizeNode : public ElfNode {
public:
    static FitSizeNode* create();

    void setSizeFitEnable(bool enable);
    bool getSizeFitEnable() const { return _size.enabled; }
    void setSizeEdgeFitType(int type);
    int getSizeEdgeFitType() const { return _size.type; }
    void setSizeWeightPoint(const engine::Point& weight);
    engine::Point getSizeWeightPoint() const { return _size.weight; }
    void setSizeValuePoint(const engine::Point& value);
    engine::Point getSizeValuePoint() const { return _size.value; }
    void setEffectChildrenSize(bool effect);
    bool getEffectChildrenSize() const { return _effectChildrenSize; }
    void effectSize();

    void onEnter() override;

    static void effectSize(engine::Node* node, const FitRule& rule, bool children);

protected:
    FitRule _size;
    bool _effectChildrenSize = false;
};

} // namespace elf
