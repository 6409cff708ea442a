#pragma once
#include "Extends/EventDecode/IOnScroll.h"
#include "Extends/node/TouchNode.h"
#include "Extends/utils/IClipable.h"
#include "engine/base/RefPtr.h"

namespace elf {

class ScrollEventDecoder;

// A clipped window onto a larger content node that the finger drags both ways;
// released, the content coasts, slows and stops at the edges (or bounces back
// by the rebound rate). Velocities are points per millisecond.
class MapNode : public TouchNode, public virtual IOnScroll, public virtual IClipable {
public:
    static MapNode* create();
    MapNode();
    ~MapNode() override;
    bool init() override;

    void onScroll(engine::Node* moveNode, float vx, float vy) override;
    engine::Point onRestrict(engine::Node* moveNode) override;
    void onStop(engine::Node* moveNode) override;
    engine::Point onMove(float dx, float dy) override { return engine::Point(dx, dy); }
    engine::Node* getMoveNode() override { return _mapContainer.get(); }
    bool isInSelectSize(float x, float y) override;
    ScrollEventDecoder* getScrollEventDecoder() override { return _scrollDecoder.get(); }
    bool isInClipSize(float x, float y) override { return isInSelectSize(x, y); }

    // The content is also a child; the map holds a reference so that removing
    // the child cannot leave it pointing at freed memory.
    void setMapContainer(engine::Node* node);
    engine::Node* getMapContainer() const { return _mapContainer.get(); }
    float getSlipRate() const { return _slipRate; }
    void setSlipRate(float v) { _slipRate = v; }
    float getSpeedRate() const { return _speedRate; }
    void setSpeedRate(float v) { _speedRate = v; }
    float getReboundRate() const { return _reboundRate; }
    void setReboundRate(float v) { _reboundRate = v; }
    bool getClipEnable() const { return _clipEnable; }
    void setClipEnable(bool v) { _clipEnable = v; }
    engine::Point getVelocity() const { return _velocity; }

    virtual void beforeDraw();
    virtual void afterDraw();
    void update(float dt) override;
    void visit() override;

protected:
    engine::Point _velocity;
    engine::RefPtr<engine::Node> _mapContainer;
    engine::RefPtr<ScrollEventDecoder> _scrollDecoder;
    float _slipRate = 0.95f;
    float _speedRate = 1.0f;
    float _reboundRate = 0;
    bool _clipEnable = true;
    bool _clipping = false;
};

// The content node of a map.
class MapContainerNode : public ElfNode {
public:
    static MapContainerNode* create();
};

} // namespace elf
