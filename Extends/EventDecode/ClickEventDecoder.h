#pragma once
#include "Extends/EventDecode/BasicButtonEventDecoder.h"
#include <cstdint>

namespace elf {

// A tap: the click survives while the finger's total drift stays below
// maxMove on both axes, and fires on the release wherever it is. The
// decoder's own listeners are not told; the button is.
class ClickEventDecoder : public BasicButtonEventDecoder {
public:
    static ClickEventDecoder* create();

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void reset() override;
    // Periodic check; a tap needs none.
    virtual void run() {}

    void setMaxMove(float maxMove) { _maxMove = maxMove; }
    float getMaxMove() const { return _maxMove; }
    // Kept for scripts that set it; recognition does not use it.
    void setClickTime(long ms) { _clickTime = ms; }
    long getClickTime() const { return _clickTime; }
    bool isTouched() const { return _touched; }

protected:
    long _clickTime = 100000;
    float _maxMove = 20.0f;
    bool _touched = false;
    int64_t _touchTime = -1;
};

} // namespace elf
