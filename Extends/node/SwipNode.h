/*
 * Turns a touch node into a swipe control by giving it a swipe decoder as its event decoder and
 * passing settings, stay points and index requests on to that decoder. Touches arrive through
 * TouchNode, which hands them to the current event decoder, while the calls here go to the decoder
 * made in the constructor. The node keeps no swipe state of its own, so the values read back are
 * the decoder's. Leaving the scene stops a running glide.
 */
#pragma once
#include "Extends/EventDecode/SwipTouchDecoder.h"
#include "Extends/node/TouchNode.h"

namespace elf {

// A swiped page strip or slider (see SwipTouchDecoder).
class SwipNode : public TouchNode {
public:
    static SwipNode* create();
    SwipNode();

    void setChangeListener(IOnStayIndexChangeListener* l) { _swipDecoder->setChangeListener(l); }
    void setRestrictXY(IRestrictXY* restrict) { _swipDecoder->setRestrictXY(restrict); }
    void addStayPoint(float x, float y) { _swipDecoder->addStayPoint(x, y); }
    void updateStayPointBound() { _swipDecoder->updateStayPointBound(); }
    void setMinMaxPoint(float minX, float minY, float maxX, float maxY) {
        _swipDecoder->setMinMaxPoint(minX, minY, maxX, maxY);
    }
    void setAnimateTime(float seconds) { _swipDecoder->setAnimateTime(seconds); }
    void registerSwipeListenerScriptHandler(int handler) { _swipDecoder->registerSwipeListenerScriptHandler(handler); }
    void unregisterSwipeListenerScriptHandler() { _swipDecoder->unregisterSwipeListenerScriptHandler(); }
    void clearStayPoints() { _swipDecoder->clearStayPoints(); }
    void goToNewStayIndex(int index) { _swipDecoder->goToNewStayIndex(index); }
    void setStayIndex(int index) { _swipDecoder->setStayIndex(index); }
    int getCurrentStayIndex() { return _swipDecoder->getCurrentStayIndex(); }
    float getTouchSpeedOffsetRate() { return _swipDecoder->getSpeedRate(); }
    void setTouchSpeedOffsetRate(float rate) { _swipDecoder->setSpeedRate(rate); }
    float getTouchMoveOffsetRate() { return _swipDecoder->getTouchMoveRate(); }
    void setTouchMoveOffsetRate(float rate) { _swipDecoder->setTouchMoveRate(rate); }
    void setMaxTouchOffset(float offset) { _swipDecoder->setMaxSpeed(offset); }
    float getMaxTouchOffset() { return _swipDecoder->getMaxOffset(); }
    void setInterType(const Interpolator* inter) { _swipDecoder->setInterType(inter); }
    const Interpolator* getInterType() { return _swipDecoder->getInterType(); }
    SwipTouchDecoder* getSwipDecoder() const { return _swipDecoder.get(); }

    void onExit() override;

protected:
    // Held apart from TouchNode's decoder so that the forwarding calls still have a target after
    // setEventDecoder puts another one in charge. They use it without a null check, so it must
    // stay set.
    engine::RefPtr<SwipTouchDecoder> _swipDecoder;
};

} // namespace elf
