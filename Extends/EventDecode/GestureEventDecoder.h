#pragma once
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "Extends/EventDecode/IOnFling.h"
#include <cstdint>

namespace elf {

// Reports each stroke that began on its node as a fling when the finger lifts.
// Never claims a report.
class GestureEventDecoder : public BasicEventDecoder {
public:
    static GestureEventDecoder* create(IOnFling* delegate, ElfNode* node);

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void reset() override;

    void setOnFlingDelegate(IOnFling* delegate) { _flingDelegate = delegate; }
    IOnFling* getOnFlingDelegate() const { return _flingDelegate; }
    int64_t getDownTime() const { return _downTime; }

    // Speed of a stroke of length total over ms milliseconds. A stroke inside
    // one millisecond is infinitely fast in its direction (0 when it did not move).
    static float speedOf(float total, int64_t ms);

    // Milliseconds on a steady clock; tests install their own (null restores it).
    using TimeSource = int64_t (*)();
    static void setTimeSource(TimeSource source);
    static int64_t now();

private:
    IOnFling* _flingDelegate = nullptr; // not owned: usually the node that owns this decoder
    int64_t _downTime = -1;
};

} // namespace elf
