/*
 * Holds three independent fit rules and offers the same four properties for each. The getters
 * return the stored rule, not the position, scale or size that came out of it. Disabling a rule
 * only stops later fitting and restores nothing.
 */
#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/node/FitRule.h"

namespace elf {

// Position, scale and size fitted to the window, in that order, on entering
// the running scene.
class FitAllNode : public ElfNode {
public:
    static FitAllNode* create();

    // The result is a point in the window, not an offset from the parent, and it is applied only
    // while the node has a parent.
    void setPositionFitEnable(bool enable);
    bool getPositionFitEnable() const { return _position.enabled; }
    void setPositionEdgeFitType(int type);
    int getPositionEdgeFitType() const { return _position.type; }
    void setPositionWeightPoint(const engine::Point& weight);
    engine::Point getPositionWeightPoint() const { return _position.weight; }
    void setPositionValuePoint(const engine::Point& value);
    engine::Point getPositionValuePoint() const { return _position.value; }

    // The window base is in points, so a scale weight is normally a small fraction: at type 2 in a
    // window 960 wide, a weight of 1/480 and a value of 0 give 2.
    void setScaleFitEnable(bool enable);
    bool getScaleFitEnable() const { return _scale.enabled; }
    void setScaleEdgeFitType(int type);
    int getScaleEdgeFitType() const { return _scale.type; }
    void setScaleWeightPoint(const engine::Point& weight);
    engine::Point getScaleWeightPoint() const { return _scale.weight; }
    void setScaleValuePoint(const engine::Point& value);
    engine::Point getScaleValuePoint() const { return _scale.value; }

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

    void effectPosition();
    void effectScale();
    void effectSize();

    void onEnter() override;

protected:
    // Each rule starts disabled and with type 2, where x follows the window's width and y its
    // height.
    FitRule _position, _scale, _size;
    bool _effectChildrenSize = false;
};

} // namespace elf
