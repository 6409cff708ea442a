/*
 * Moves a scroll container's content with the finger and gives the container a velocity to coast
 * on. The owner is looked up from the delegate node on each report, and it supplies the content
 * node, the step to apply and the limits. _downTime ties the reports together: a down or a first
 * move inside the area sets it, fling() divides by the time since then, and reset() returns it to
 * -1, which means no gesture.
 */
#include "Extends/EventDecode/ScrollEventDecoder.h"
#include "Extends/EventDecode/IOnScroll.h"
#include "Extends/node/ElfNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/platform/Clock.h"

using namespace engine;

namespace elf {

namespace {
int64_t steadyMillis() { return static_cast<int64_t>(Clock::monotonicSeconds() * 1000.0); }
ScrollEventDecoder::TimeSource sTimeSource = steadyMillis;
} // namespace

void ScrollEventDecoder::setTimeSource(TimeSource source) { sTimeSource = source ? source : steadyMillis; }

int64_t ScrollEventDecoder::now() { return sTimeSource(); }

ScrollEventDecoder* ScrollEventDecoder::create() { return autoreleased(new ScrollEventDecoder()); }

IOnScroll* ScrollEventDecoder::getOwner() const { return dynamic_cast<IOnScroll*>(_delegateNode); }

bool ScrollEventDecoder::onTouchDwon(float x, float y) {
    IOnScroll* owner = getOwner();
    if (owner && owner->isInSelectSize(x, y)) {
        // onStop may drop the container, so it is held until the call is over.
        RefPtr<Node> keep(_delegateNode);
        _downTime = now();
        owner->onStop(owner->getMoveNode());
    }
    return false;
}

void ScrollEventDecoder::fling(IOnScroll* owner, Node* moveNode) {
    // A total of 300 points in 150 milliseconds gives 2 points per millisecond. With no elapsed
    // time the owner still gets its call, with zero velocity, and nothing is divided by zero.
    const int64_t elapsed = _downTime >= 0 ? now() - _downTime : 0;
    if (elapsed > 0)
        owner->onScroll(moveNode, _totalMoveX / float(elapsed), _totalMoveY / float(elapsed));
    else
        owner->onScroll(moveNode, 0, 0);
}

bool ScrollEventDecoder::onTouchMove(float x, float y, float dx, float dy) {
    IOnScroll* owner = getOwner();
    if (!owner) return false;
    // The owner's calls may drop the container; keep it to the end of the report.
    RefPtr<Node> keepOwner(_delegateNode);
    RefPtr<Node> moveNode(owner->getMoveNode());
    if (!moveNode) return false;
    if (owner->isInSelectSize(x, y)) {
        Point s = NodeHelper::getPositionInScreen(moveNode.get());
        Point d = owner->onMove(dx, dy);
        NodeHelper::setPositionInScreen(moveNode.get(), Point(s.x + d.x, s.y + d.y));
        // The limits are applied after the step, once the content already stands at its new place.
        owner->onRestrict(moveNode.get());
        if (_downTime < 0) _downTime = now();
        return true;
    }
    // A finger that has not touched the area yet is left to other handlers.
    if (_downTime < 0) return false;
    fling(owner, moveNode.get());
    return true;
}

bool ScrollEventDecoder::onTouchUp(float, float) {
    IOnScroll* owner = getOwner();
    // A touch that never went down on this content is none of its business: it
    // must not stop a list or map that is coasting.
    if (!owner || _downTime < 0) return false;
    RefPtr<Node> keepOwner(_delegateNode);
    RefPtr<Node> moveNode(owner->getMoveNode());
    fling(owner, moveNode.get());
    return false;
}

void ScrollEventDecoder::reset() {
    BasicEventDecoder::reset();
    _downTime = -1;
}

// Content of 100 in a window of 300 may stand from -100 to 100, and so may content of 500 in that
// window. With equal sizes both limits are 0, which centres the content.
float ScrollEventDecoder::adjust(float pos, float size, float range) {
    float lo, hi;
    if (size < range) {
        lo = -range / 2 + size / 2;
        hi = range / 2 - size / 2;
    } else {
        lo = range / 2 - size / 2;
        hi = -range / 2 + size / 2;
    }
    if (pos < lo) return lo;
    if (pos > hi) return hi;
    return pos;
}

} // namespace elf
