#pragma once
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDelegate.h"

namespace elf {

class ElfNode;
class TriggerListener;

// The gesture recogniser of a touch node. The node hands it every touch report;
// it turns them into world points, admits them (the node and its ancestors
// really touchable there, then secondJudge), tracks the steps of the touch and
// leaves the meaning to onTouchDwon / onTouchMove / onTouchUp of a subclass.
// The dispatcher hands every phase of every touch to every framework handler,
// so a decoder is idle (lastX = -1) between touches it accepted.
class BasicEventDecoder : public engine::Ref, public engine::TouchDelegate {
public:
    static constexpr float kNoDown = -9999999.0f;

    BasicEventDecoder();
    ~BasicEventDecoder() override;

    // --- entry from the node
    bool elfTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchMoved(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // --- the same in world points (origin bottom left)
    virtual bool elfTouchBegan2f(float x, float y);
    virtual bool elfTouchMoved2f(float x, float y);
    virtual bool elfTouchEnded2f(float x, float y);
    virtual bool elfTouchCancelled2f(float x, float y);

    // --- admission
    virtual bool quickJudge();
    virtual bool quickJudge(float x, float y);
    virtual bool secondJudge(float x, float y);

    virtual void reset();
    virtual void setTouchEnable(bool enable);
    virtual bool getTouchEnable();
    virtual void setDelegateNode(ElfNode* node);
    // Tells every listener, in the order they were added.
    virtual void trigger();

    // --- the gesture itself; true claims the report
    virtual bool onTouchMove(float x, float y, float dx, float dy) = 0;
    virtual bool onTouchDwon(float x, float y) = 0;
    virtual bool onTouchUp(float x, float y) = 0;

    virtual bool isRealTouchable();

    ElfNode* getDelegateNode() const { return _delegateNode; }
    float getDownX() const { return _downX; }
    float getDownY() const { return _downY; }
    float getTotalMoveX() const { return _totalMoveX; }
    float getTotalMoveY() const { return _totalMoveY; }
    float getLastX() const { return _lastX; }
    float getLastY() const { return _lastY; }
    void setLastX(float x) { _lastX = x; }
    void setLastY(float y) { _lastY = y; }
    float getMoveX() const { return _moveX; }
    float getMoveY() const { return _moveY; }
    void setMoveX(float dx) { _moveX = dx; }
    void setMoveY(float dy) { _moveY = dy; }
    // Null is ignored.
    void addListener(TriggerListener* listener);
    void clearListeners();
    engine::Array* getListeners() const { return _listeners.get(); }

protected:
    ElfNode* _delegateNode = nullptr; // the node owns this decoder
    float _downX = kNoDown;
    float _downY = kNoDown;
    float _lastX = -1.0f;
    float _lastY = 0.0f;
    float _moveX = 0.0f;
    float _moveY = 0.0f;
    float _totalMoveX = 0.0f;
    float _totalMoveY = 0.0f;
    engine::RefPtr<engine::Array> _listeners;
    bool _touchEnable = true;
    bool _useThreshold = false;
};

} // namespace elf
