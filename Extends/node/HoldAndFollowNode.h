#pragma once
#include "Extends/EventDecode/HoldEventDecoder.h"
#include "Extends/node/FollowNode.h"
#include "app/TriggerListener.h"

namespace elf {

// A follow node that must first be held still: it then grows and can be
// dragged to a slot, shrinking back as it flies there.
class HoldAndFollowNode : public FollowNode {
public:
    static HoldAndFollowNode* create();
    HoldAndFollowNode();
    ~HoldAndFollowNode() override;

    // Wires the hold and follow decoders to the three steps below.
    virtual void initDelegate();
    virtual void onHoldTrigger(engine::Node* sender);
    virtual void onStayIndexChangeStart(int from, int to);
    virtual void onStayIndexChangeFinished(int from, int to);

    // While in the hold phase every report goes to the hold decoder, then to
    // the follow decoder until the piece has flown.
    bool elfTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchMoved(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void setMaxMove(float maxMove) { _holdDecoder->setMaxMove(maxMove); }
    float getMaxMove() { return _holdDecoder->getMaxMove(); }
    void setHoldTime(long ms) { _holdDecoder->setHoldTime(ms); }
    long getHoldTime() { return _holdDecoder->getHoldTime(); }
    void setHoldScale(float scale) { _holdScale = scale; }
    float getHoldScale() const { return _holdScale; }
    void setScaleAnimateTime(float seconds) { _scaleAnimateTime = seconds; }
    float getScaleAnimateTime() const { return _scaleAnimateTime; }
    // A script handler told after the node's own step.
    void setHoldListener(int handler);
    bool isHoldPhase() const { return _holdPhase; }
    HoldEventDecoder* getHoldDecoder() const { return _holdDecoder.get(); }

    void visit() override;

protected:
    BasicEventDecoder* phaseDecoder();

    engine::RefPtr<HoldEventDecoder> _holdDecoder;
    engine::RefPtr<TriggerListener> _holdAdapter;
    bool _holdPhase = true;
    float _holdScale = 2.0f;
    float _scaleAnimateTime = 0.5f;
};

} // namespace elf
