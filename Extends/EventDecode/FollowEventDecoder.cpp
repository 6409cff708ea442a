/*
 * Lets a node be dragged and, on release, sends it to one of the slot nodes. A touch inside the
 * node catches it, which stops flight and binding, and moves then place it under the finger. A
 * release picks a slot, reports the start and runs an eased flight whose last step calls finish.
 * That reports the end, makes the target the current slot and turns binding on, after which each
 * bind call lays the node on its slot.
 */
#include "Extends/EventDecode/FollowEventDecoder.h"
#include "Extends/action/ElfFollow.h"
#include "Extends/node/ElfNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

FollowEventDecoder* FollowEventDecoder::create() { return autoreleased(new FollowEventDecoder()); }

void FollowEventDecoder::setStayRanges(const float* widths, const float* heights, int n) {
    if (n <= 0 || !widths || !heights) {
        _rangeCount = 0;
        return;
    }
    if (n > kMaxRanges) {
        log("FollowEventDecoder: %d stay ranges given, only %d kept", n, kMaxRanges);
        n = kMaxRanges;
    }
    for (int i = 0; i < n; ++i) {
        _rangeWidths[i] = widths[i];
        _rangeHeights[i] = heights[i];
    }
    _rangeCount = n;
}

void FollowEventDecoder::setStayNodes(Array* nodes) {
    if (nodes) _stayNodes = nodes;
}

void FollowEventDecoder::setCatched(bool caught) {
    _caught = caught;
    if (caught) {
        StayIndexReporter::stopSnapActions(_delegateNode);
        stopBind();
    }
}

void FollowEventDecoder::setCurrentStayIndex(int index) {
    const int count = _stayNodes ? int(_stayNodes->count()) : 0;
    if (count == 0 || !_delegateNode) return;
    StayIndexReporter::stopSnapActions(_delegateNode);
    // Clamped to the list: with three slots, -1 becomes 0 and 7 becomes 2.
    _current = index < 0 ? 0 : (index >= count ? count - 1 : index);
    startBind();
}

void FollowEventDecoder::moveUnderFinger(float x, float y) {
    Node* parent = _delegateNode ? _delegateNode->getParent() : nullptr;
    if (!parent) return;
    Point p = parent->convertToNodeSpace(Point(x, y));
    const Size& ps = parent->getContentSize();
    // The position is measured from the parent's centre, so half its size is taken off: in a 200
    // by 100 parent, the point (150, 80) becomes (50, 30).
    _delegateNode->setPosition(Point(p.x - ps.width * 0.5f, p.y - ps.height * 0.5f));
}

bool FollowEventDecoder::onTouchDwon(float x, float y) {
    if (!_delegateNode) return false;
    Point p = _delegateNode->convertToNodeSpace(Point(x, y));
    const Size& s = _delegateNode->getContentSize();
    // The comparisons are strict, so a touch exactly on an edge does not catch the node.
    if (p.x > 0 && p.x < s.width && p.y > 0 && p.y < s.height) {
        setCatched(true);
        moveUnderFinger(x, y);
        return true;
    }
    setCatched(false);
    return false;
}

bool FollowEventDecoder::onTouchMove(float x, float y, float, float) {
    if (!_caught) return false;
    moveUnderFinger(x, y);
    return true;
}

// FOLLOW_FIRST returns the first slot whose area holds the release point, or slot 0 when none
// does. Other types ignore that point and compare the node's own scene position with each slot's.
// The caller must make sure that the slot list exists and, for the distance search, the node too.
int FollowEventDecoder::chooseTarget(float x, float y) {
    const int count = int(_stayNodes->count());
    if (_followType == FOLLOW_FIRST) {
        for (int j = 0; j < count; ++j) {
            auto* slot = static_cast<Node*>(_stayNodes->objectAtIndex(j));
            Point q = slot->convertToNodeSpace(Point(x, y));
            // Slots beyond the given ranges fall back on their own content size: with two ranges
            // and three slots, slot 2 uses its own.
            Size area = j < _rangeCount ? Size(_rangeWidths[j], _rangeHeights[j]) : slot->getContentSize();
            if (q.x > 0 && q.x < area.width && q.y > 0 && q.y < area.height) return j;
        }
        return 0;
    }
    const Point here = NodeHelper::getPositionInScene(_delegateNode);
    float best = 1.0e9f;
    int target = 0;
    for (int j = 0; j < count; ++j) {
        Point there = NodeHelper::getPositionInScene(static_cast<Node*>(_stayNodes->objectAtIndex(j)));
        float dx = there.x - here.x, dy = there.y - here.y;
        float d2 = dx * dx + dy * dy;
        // Squared distances keep the same order without a root, and on a tie the earlier slot
        // stays chosen.
        if (d2 < best) {
            best = d2;
            target = j;
        }
    }
    return target;
}

bool FollowEventDecoder::onTouchUp(float x, float y) {
    if (!_caught) return false;
    // The reports call out to scripts, which may drop the node and this decoder.
    RefPtr<FollowEventDecoder> keepSelf(this);
    RefPtr<Node> node(_delegateNode);
    const int count = _stayNodes ? int(_stayNodes->count()) : 0;
    if (count == 0 || !node) {
        // With nowhere to fly, the current index serves as the target and both reports go out at
        // once.
        _target = _current;
        reportStart();
        finish();
        return false;
    }
    _target = chooseTarget(x, y);
    // Before the report: a listener may start a snapping action of its own
    // (a hold-and-follow node scales back) that must run beside the flight.
    StayIndexReporter::stopSnapActions(node.get());
    reportStart();
    // A listener that took the node out of the scene ends the gesture: a
    // flight on it would hold it in the action manager, paused, for good.
    if (!node->isRunning() || _delegateNode != node.get() || _target >= int(_stayNodes->count())) return false;
    auto* slot = static_cast<Node*>(_stayNodes->objectAtIndex(_target));
    ElfFollow* follow = ElfFollow::create(_animateTime, slot);
    if (!follow) return false;
    // The callback captures this reference, so the decoder stays alive until the flight has
    // finished or been dropped.
    RefPtr<FollowEventDecoder> self(this);
    Action* flight = Sequence::createWithTwoActions(EaseExponentialOut::create(follow),
                                                    CallFunc::create([self] { self->finish(); }));
    flight->setTag(StayIndexReporter::kSnapActionTag);
    node->runAction(flight);
    return false;
}

void FollowEventDecoder::reportStart() {
    runScript(0, _current, _target);
    listenerStart(_current, _target);
}

void FollowEventDecoder::finish() {
    RefPtr<FollowEventDecoder> keepSelf(this);
    // Copied up front, so a script that changes the current index does not alter what the listener
    // is told.
    const int from = _current, to = _target;
    runScript(1, from, to);
    listenerFinished(from, to);
    _current = to;
    startBind();
}

void FollowEventDecoder::bind() {
    if (!_binding || !_delegateNode || !_stayNodes) return;
    // Checked on each call, since setStayNodes can install a shorter list without touching the
    // index.
    if (_current < 0 || _current >= int(_stayNodes->count())) return;
    auto* slot = static_cast<Node*>(_stayNodes->objectAtIndex(_current));
    NodeHelper::setPositionInScreen(_delegateNode, NodeHelper::getPositionInScreen(slot));
}

void FollowEventDecoder::reset() {
    BasicEventDecoder::reset();
    // Only the catch is cleared. This runs right after onTouchUp, when the flight has just
    // started, so stopping it here would leave the node short of its slot.
    _caught = false;
}

} // namespace elf
