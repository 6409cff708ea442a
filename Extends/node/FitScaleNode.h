#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/node/FitRule.h"

namespace elf {

// Takes a scale computed from the window size when it enters the running scene.
class FitScaleNode : public ElfNode {
public:
    static FitScaleNode* create();

    void setScaleFitEnable(bool enable);
    bool getScaleFitEnable() const { return _scale.enabled; }
    void setScaleEdgeFitType(int type);
    int getScaleEdgeFitType() const { return _scale.type; }
    void setScaleWeightPoint(const engine::Point& weight);
    engine::Point getScaleWeightPoint() const { return _scale.weight; }
    void setScaleValuePoint(const engine::Point& value);
    engine::Point getScaleValuePoint() const { return _scale.value; }
    void effectScale();

    void onEnter() override;

    static void effectScale(engine::Node* node, const FitRule& rule);

protected:
    FitRule _scale;
};

} // namespace elf
