/*
 * Routes each touch report to one of two decoders: the hold decoder until a hold fires, then the
 * follow decoder until it reports a change of slot. The flag _holdPhase is the switch:
 * onHoldTrigger clears it and onStayIndexChangeStart sets it again, and each step also starts a
 * scale action under one shared tag. Because a finger at rest sends no reports, visit runs the
 * hold decoder on each frame in which the node is visible.
 */
#include "Extends/node/HoldAndFollowNode.h"
#include "app/OnStayIndexChangeAdapter.h"
#include "app/TriggerAdapter.h"
#include "app/TriggerScriptAdapter.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionMotion.h"

using namespace engine;

namespace elf {

HoldAndFollowNode* HoldAndFollowNode::create() {
    auto* node = new HoldAndFollowNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

HoldAndFollowNode::HoldAndFollowNode() : _holdDecoder(HoldEventDecoder::create()) { initDelegate(); }

// The decoder is reference counted and can outlive this node, so its plain pointer back is cleared
// here.
HoldAndFollowNode::~HoldAndFollowNode() { _holdDecoder->setDelegateNode(nullptr); }

void HoldAndFollowNode::initDelegate() {
    _holdDecoder->setDelegateNode(this);
    // The adapters point back here without a reference: this node owns both
    // decoders. Wired once, so a second call keeps the script's hold listeners
    // after the node's own.
    if (!_holdAdapter) {
        _holdAdapter = TriggerAdapter::create(this, static_cast<SEL_Trigger>(&HoldAndFollowNode::onHoldTrigger));
        _holdDecoder->addListener(_holdAdapter.get());
    }
    _followDecoder->setOnStayIndexChangeListener(OnStayIndexChangeAdapter::create(
        this, static_cast<SEL_StayIndexChange>(&HoldAndFollowNode::onStayIndexChangeStart),
        static_cast<SEL_StayIndexChange>(&HoldAndFollowNode::onStayIndexChangeFinished)));
}

void HoldAndFollowNode::onHoldTrigger(Node*) {
    _holdPhase = false;
    // The touch began in the hold phase, so its first report went to the hold decoder; the follow
    // decoder is told directly that it has caught the node.
    _followDecoder->setCatched(true);
    StayIndexReporter::stopSnapActions(this);
    stopAllActions();
    Action* grow = EaseBackIn::create(ScaleTo::create(_scaleAnimateTime, _holdScale));
    grow->setTag(StayIndexReporter::kSnapActionTag);
    runAction(grow);
}

void HoldAndFollowNode::onStayIndexChangeStart(int, int) {
    StayIndexReporter::stopSnapActions(this);
    // Shrinking takes the follow decoder's own animation time, so the scale is back to 1 as the
    // flight ends.
    Action* shrink = EaseBackOut::create(ScaleTo::create(_followDecoder->getAnimateTime(), 1.0f));
    shrink->setTag(StayIndexReporter::kSnapActionTag);
    runAction(shrink);
    // From here on the next drag needs a fresh hold.
    _holdPhase = true;
}

void HoldAndFollowNode::onStayIndexChangeFinished(int, int) {}

void HoldAndFollowNode::setHoldListener(int handler) {
    TriggerScriptAdapter* adapter = TriggerScriptAdapter::create();
    adapter->registerScriptHandler(handler);
    _holdDecoder->addListener(adapter);
}

BasicEventDecoder* HoldAndFollowNode::phaseDecoder() {
    return _holdPhase ? static_cast<BasicEventDecoder*>(_holdDecoder.get()) : _followDecoder.get();
}

bool HoldAndFollowNode::elfTouchBegan(Touch* touch, Event* event) {
    // The local reference keeps the chosen decoder alive through the call, even if a handler
    // releases this node or flips the phase midway.
    RefPtr<BasicEventDecoder> d(phaseDecoder());
    return answer(d->elfTouchBegan(touch, event));
}

bool HoldAndFollowNode::elfTouchMoved(Touch* touch, Event* event) {
    RefPtr<BasicEventDecoder> d(phaseDecoder());
    return answer(d->elfTouchMoved(touch, event));
}

bool HoldAndFollowNode::elfTouchEnded(Touch* touch, Event* event) {
    RefPtr<BasicEventDecoder> d(phaseDecoder());
    return answer(d->elfTouchEnded(touch, event));
}

bool HoldAndFollowNode::elfTouchCancelled(Touch* touch, Event* event) {
    RefPtr<BasicEventDecoder> d(phaseDecoder());
    return answer(d->elfTouchCancelled(touch, event));
}

void HoldAndFollowNode::visit() {
    if (_holdPhase && isVisible()) {
        RefPtr<HoldEventDecoder> d = _holdDecoder;
        d->run();
    }
    FollowNode::visit();
}

} // namespace elf
