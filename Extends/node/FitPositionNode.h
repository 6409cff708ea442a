#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/node/FitRule.h"

namespace elf {

// Puts itself at a window point computed from the window size when it enters
// the running scene (and whenever its rule changes while it has a parent).
class FitPositionNode : public ElfNode {
public:
    static FitPositionNode* create();

    void setPositionFitEnable(bool enable);
    bool getPositionFitEnable() const { return _position.enabled; }
    void setPositionEdgeFitType(int type);
    int getPositionEdgeFitType() const { return _position.type; }
    void setPositionWeightPoint(const engine::Point& weight);
    engine::Point getPositionWeightPoint() const { return _position.weight; }
    void setPositionValuePoint(const engine::Point& value);
    engine::Point getPositionValuePoint() const { return _position.value; }
    void effectPosition();

    void onEnter() override;

    // Places node at the rule's window point; shared with FitAllNode.
    static void effectPosition(engine::Node* node, const FitRule& rule);

protected:
    FitRule _position;
};

} // namespace elf
