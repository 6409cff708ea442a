#pragma once
#include "Extends/EventDecode/IOnScroll.h"
#include "Extends/node/TouchNode.h"
#include "Extends/utils/IClipable.h"
#include "app/IndexListener.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

namespace elf {

class Interpolator;
class LinearLayoutNode;
class ListScrollNode;
class ScrollEventDecoder;

// The scrolling list: a window the size of the list onto its container, a
// line layout that holds every item. Drags move the container along the line's
// axis, a release coasts, content dragged past an end is held back and springs
// back; items outside the window are hidden and every item's visibility and the
// over-scroll distance are reported each frame. Velocities are points per ms.
class ListNode : public TouchNode, public virtual IOnScroll, public virtual IClipable {
public:
    static constexpr int kSpringBackTag = 333;

    static ListNode* create();
    ListNode();
    ~ListNode() override;
    bool init() override;

    // IOnScroll
    void onScroll(engine::Node* moveNode, float vx, float vy) override;
    engine::Point onRestrict(engine::Node* moveNode) override;
    void onStop(engine::Node* moveNode) override;
    engine::Point onMove(float dx, float dy) override;
    engine::Node* getMoveNode() override;
    bool isInSelectSize(float x, float y) override;
    ScrollEventDecoder* getScrollEventDecoder() override { return _scrollDecoder.get(); }
    // IClipable: items take touches only where the list shows them.
    bool isInClipSize(float x, float y) override { return isInSelectSize(x, y); }

    virtual void addListItem(engine::Node* item);
    virtual void removeListItem(engine::Node* item);
    virtual void updateScrollBar();
    virtual void layout();
    virtual void calcVisible();
    virtual void alignTo(int index, float duration, const Interpolator* interpolator);
    virtual void beforeDraw();
    virtual void afterDraw();

    // The container's orientation (the list has none of its own).
    int getOrientation() const;
    void setOrientation(int) {}
    bool isHorizontal() const;

    void setContainer(LinearLayoutNode* container);
    LinearLayoutNode* getContainer() const { return _container.get(); }
    void setScrollBar(ListScrollNode* bar);
    ListScrollNode* getScrollBar() const { return _scrollBar.get(); }

    float getSlipRate() const { return _slipRate; }
    void setSlipRate(float v) { _slipRate = v; }
    float getSpeedRate() const { return _speedRate; }
    void setSpeedRate(float v) { _speedRate = v; }
    float getReboundRate() const { return _reboundRate; }
    void setReboundRate(float v) { _reboundRate = v; }
    float getResistanceAreaSlipRate() const { return _resistanceAreaSlipRate; }
    void setResistanceAreaSlipRate(float v) { _resistanceAreaSlipRate = v; }
    float getAnimateTime() const { return _animateTime; }
    void setAnimateTime(float v) { _animateTime = v; }
    int getHorizontalAlign() const { return _horizontalAlign; }
    void setHorizontalAlign(int v) { _horizontalAlign = v; }
    int getVerticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(int v) { _verticalAlign = v; }
    float getOutOfBounds() const { return _outOfBounds; }
    void setOutOfBounds(float v) { _outOfBounds = v; }
    bool getAutoOutOfBounds() const { return _autoOutOfBounds; }
    void setAutoOutOfBounds(bool v) { _autoOutOfBounds = v; }
    float getOverDragRate() const { return _overDragRate; }
    void setOverDragRate(float v) { _overDragRate = v; }
    bool getClipEnable() const { return _clipEnable; }
    void setClipEnable(bool v) { _clipEnable = v; }
    const Interpolator* getInterType() const { return _interType; }
    // Null is taken as linear.
    void setInterType(const Interpolator* interpolator);
    // Hiding items outside the window (on by default); off, the reports still come.
    bool getAutoVisible() const { return _autoVisible; }
    void setAutoVisible(bool v) { _autoVisible = v; }
    float getMaxOutOfBoundsValue();
    engine::Point getVelocity() const { return _velocity; }
    // Whether the list's scissor is on the stack (between beforeDraw and afterDraw).
    bool isClipping() const { return _clipping; }

    void setListenerFunc(engine::Ref* target, SEL_IndexListener func) { _listener->setListenerFunc(target, func); }
    void setListener(int handler) { _listener->setListener(handler); }
    void setItemVisibleListenerFunc(engine::Ref* target, SEL_IndexListener func) {
        _itemVisibleListener->setListenerFunc(target, func);
    }
    void setItemVisibleListener(int handler) { _itemVisibleListener->setListener(handler); }

    void onEnter() override;
    void visit() override;
    void update(float dt) override;

protected:
    struct Range {
        float min = 0, max = 0, outerMin = 0, outerMax = 0;
    };
    Range computeRange();
    float axisOf(const engine::Point& p) const { return isHorizontal() ? p.x : p.y; }
    engine::Point withAxis(const engine::Point& p, float v) const;
    float containerLength() const;
    float ownLength();
    float itemLength(engine::Node* item) const;
    int alignment() const { return isHorizontal() ? _horizontalAlign : _verticalAlign; }
    void springBack(float distance);
    void calcAlign(float dt);

    const Interpolator* _interType;
    engine::RefPtr<LinearLayoutNode> _container;
    engine::RefPtr<ListScrollNode> _scrollBar;
    engine::RefPtr<ScrollEventDecoder> _scrollDecoder;
    float _slipRate = 0.95f;
    float _speedRate = 1.0f;
    float _reboundRate = 0.0f;
    float _resistanceAreaSlipRate = 0.75f;
    int _horizontalAlign = 0;
    int _verticalAlign = 1;
    float _outOfBounds = 0;
    bool _autoOutOfBounds = true;
    float _overDragRate = 0.5f;
    engine::Point _velocity;
    float _animateTime = 0.5f;
    float _scrollRange[2] = {0, 0};
    float _outerRange[2] = {0, 0};
    bool _clipEnable = true;
    int _alignIndex = -1;
    float _alignDuration = 1.0f;
    float _alignElapsed = 0;
    const Interpolator* _alignInterpolator = nullptr;
    engine::Point _alignStart;
    engine::RefPtr<IndexListener> _listener;
    engine::RefPtr<IndexListener> _itemVisibleListener;
    bool _autoVisible = true;
    bool _clipping = false;
    engine::RefPtr<engine::Array> _walk; // the items of the current visibility walk, kept between frames
};

} // namespace elf
