#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"
#include <cstdint>

namespace elf {

// Press and keep still: fires once the finger has rested on the node longer
// than holdTime without drifting maxMove on either axis; checked at every
// move, at the release and by run() each frame. It never claims a report, so
// the nodes below still see the touch.
class HoldEventDecoder : public BasicEventDecoder {
public:
    static HoldEventDecoder* create();

    bool secondJudge(float x, float y) override;
    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void reset() override;
    virtual void run();

    void setMaxMove(float maxMove) { _maxMove = maxMove; }
    float getMaxMove() const { return _maxMove; }
    void setHoldTime(long ms) { _holdTime = ms; }
    long getHoldTime() const { return _holdTime; }
    bool isHolding() const { return _holding; }

    // Milliseconds on a clock that setting the date does not move; tests
    // install their own (null restores the steady clock).
    using TimeSource = int64_t (*)();
    static void setTimeSource(TimeSource source);
    static int64_t now();

protected:
    bool heldLongEnough() const { return now() - _downTime > _holdTime; }
    // Stops holding first, so a listener that touches the decoder sees it idle.
    void fire();

    int64_t _downTime = 0;
    bool _holding = false;
    float _maxMove = 5.0f;
    long _holdTime = 2000;
};

} // namespace elf
