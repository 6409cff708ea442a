/*
 * Times a touch that starts on the node and hands its total movement and average speed to the
 * fling delegate on release. onTouchDwon stores the start time, and onTouchUp combines the elapsed
 * time with the totals kept by the base class. The clock is one replaceable function shared by
 * these decoders.
 */
#include "Extends/EventDecode/GestureEventDecoder.h"
#include "Extends/node/ElfNode.h"
#include "engine/platform/Clock.h"
#include <limits>

using namespace engine;

namespace elf {

namespace {
int64_t steadyMillis() { return static_cast<int64_t>(Clock::monotonicSeconds() * 1000.0); }
GestureEventDecoder::TimeSource sTimeSource = steadyMillis;
} // namespace

void GestureEventDecoder::setTimeSource(TimeSource source) { sTimeSource = source ? source : steadyMillis; }
int64_t GestureEventDecoder::now() { return sTimeSource(); }

GestureEventDecoder* GestureEventDecoder::create(IOnFling* delegate, ElfNode* node) {
    auto* d = autoreleased(new GestureEventDecoder());
    d->setOnFlingDelegate(delegate);
    d->setDelegateNode(node);
    return d;
}

bool GestureEventDecoder::onTouchDwon(float x, float y) {
    if (!_delegateNode || !_delegateNode->isTouchInSize(x, y)) return false;
    _downTime = now();
    return true;
}

bool GestureEventDecoder::onTouchMove(float, float, float, float) { return false; }

float GestureEventDecoder::speedOf(float total, int64_t ms) {
    // The result is in units per second: 50 over 200 ms gives 50 / 0.2 = 250.
    if (ms > 0) return total / (float(ms) / 1000.0f);
    if (total > 0) return std::numeric_limits<float>::infinity();
    if (total < 0) return -std::numeric_limits<float>::infinity();
    return 0;
}

bool GestureEventDecoder::onTouchUp(float, float) {
    // Zero or less stands for no stroke under way, so a replacement time source has to return
    // positive values.
    if (_downTime <= 0) {
        _downTime = -1;
        return false;
    }
    const int64_t ms = now() - _downTime;
    _downTime = -1;
    if (_flingDelegate) {
        // The delegate may drop the node that owns this decoder during the call.
        RefPtr<BasicEventDecoder> keep(this);
        _flingDelegate->onFling(_totalMoveX, _totalMoveY, speedOf(_totalMoveX, ms), speedOf(_totalMoveY, ms));
    }
    return false;
}

void GestureEventDecoder::reset() {
    BasicEventDecoder::reset();
    _downTime = -1;
}

} // namespace elf
