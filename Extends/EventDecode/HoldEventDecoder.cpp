/*
 * Times a press from the down and fires once it has lasted long enough. The down starts the hold;
 * moves, the release and run() check it against the clock, and leaving the node or drifting too
 * far ends it. Firing goes through the virtual trigger(), so a subclass can react there. An ended
 * hold starts again at the next accepted down.
 */
#include "Extends/EventDecode/HoldEventDecoder.h"
#include "Extends/node/ElfNode.h"
#include "engine/platform/Clock.h"
#include <cmath>

using namespace engine;

namespace elf {

namespace {
int64_t steadyMillis() { return static_cast<int64_t>(Clock::monotonicSeconds() * 1000.0); }
HoldEventDecoder::TimeSource sTimeSource = steadyMillis;
} // namespace

void HoldEventDecoder::setTimeSource(TimeSource source) { sTimeSource = source ? source : steadyMillis; }

int64_t HoldEventDecoder::now() { return sTimeSource(); }

HoldEventDecoder* HoldEventDecoder::create() { return autoreleased(new HoldEventDecoder()); }

bool HoldEventDecoder::secondJudge(float x, float y) { return _delegateNode && _delegateNode->isInClipRange(x, y); }

void HoldEventDecoder::fire() {
    _holding = false;
    trigger();
}

bool HoldEventDecoder::onTouchDwon(float x, float y) {
    _holding = _delegateNode && _delegateNode->isTouchInSize(x, y);
    if (_holding) {
        _downTime = now();
        // heldLongEnough() compares strictly, so a hold time of 0 would not pass in the same
        // millisecond; it fires directly instead.
        if (_holdTime <= 0) fire();
    }
    return false;
}

bool HoldEventDecoder::onTouchMove(float x, float y, float, float) {
    if (!_holding) return false;
    if (!_delegateNode || !_delegateNode->isTouchInSize(x, y)) {
        _holding = false;
    } else if (std::fabs(_totalMoveX) < _maxMove && std::fabs(_totalMoveY) < _maxMove) {
        if (heldLongEnough()) fire();
    } else {
        _holding = false;
    }
    return false;
}

bool HoldEventDecoder::onTouchUp(float, float) {
    if (_holding && heldLongEnough()) fire();
    _holding = false;
    return false;
}

void HoldEventDecoder::run() {
    if (_holding && heldLongEnough()) fire();
}

void HoldEventDecoder::reset() {
    BasicEventDecoder::reset();
    _holding = false;
}

} // namespace elf
