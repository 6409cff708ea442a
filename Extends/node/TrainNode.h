#pragma once
#include "Extends/node/ClipNode.h"
#include "Extends/node/LinearLayoutNode.h"

namespace elf {

// An endless ribbon: a line of pictures (the drawer, never a child) drawn
// side by side as often as needed to cover the node, shifted by an inner value
// that grows by speed × dt every frame and wraps every drawer length. Clipped
// to the node like any clip node.
class TrainNode : public ClipNode {
public:
    static TrainNode* create();
    TrainNode();
    ~TrainNode() override;

    LinearLayoutNode* getDrawer() const { return _drawer.get(); }
    // 0 and 2 run horizontally, 1 and 3 vertically.
    void setOrientation(int orientation);
    int getOrientation() const;
    void addResid(const char* resid);
    void cleanResids();
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setInnerValue(float value) { _innerValue = value; }
    float getInnerValue() const { return _innerValue; }
    // Draws the copies for one value; the first copy's centre is placed
    // (value mod L) + (S - L) / 2 from the node's centre, then one copy per L
    // toward the origin until the node is covered.
    void drawByValueAndOrientation(float value, int orientation);

    void setResid(const char* resid) override;
    void update(float dt) override;
    void draw() override;

protected:
    engine::RefPtr<LinearLayoutNode> _drawer;
    float _speed = 20.0f;
    float _innerValue = 0;
};

} // namespace elf
