/*
 * Drags a node with the finger and, on release, glides it to one of a list of stay points. start()
 * opens a swipe, moves shift the node within the min and max points, and the release picks a
 * target at most one index away. Each change then runs in order: reportStart(), glide(), and
 * finish() when the glide's sequence ends. _current keeps the old index until finish() has told
 * the listeners, while _target holds the new one. goToNewStayIndex() takes the same path without a
 * finger, and setStayIndex() jumps there with no reports.
 */
#include "Extends/EventDecode/SwipTouchDecoder.h"
#include "Extends/action/ElfInterAction.h"
#include "Extends/action/InterHelper.h"
#include "Extends/node/ElfNode.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"

#include <algorithm>

using namespace engine;

namespace elf {

namespace {
// Ticks are processor seconds times a million, so they measure processor time used rather than
// time on the wall.
double processTicks() { return Clock::processorClockSeconds() * 1.0e6; }
SwipTouchDecoder::ClockSource sClockSource = processTicks;
} // namespace

void SwipTouchDecoder::setClockSource(ClockSource source) { sClockSource = source ? source : processTicks; }

double SwipTouchDecoder::clockTicks() { return sClockSource(); }

SwipTouchDecoder* SwipTouchDecoder::create() { return autoreleased(new SwipTouchDecoder()); }

SwipTouchDecoder::SwipTouchDecoder() : _interpolator(&InterHelper::Viscous) {}

void SwipTouchDecoder::setInterType(const Interpolator* inter) { _interpolator = inter ? inter : &InterHelper::Viscous; }

void SwipTouchDecoder::setMinMaxPoint(float minX, float minY, float maxX, float maxY) {
    _minPoint = Point(minX, minY);
    _maxPoint = Point(maxX, maxY);
}

// Points (0, 0) and (-640, 0) give a rectangle at (-640, 0) with width 640 and height 0; an empty
// list gives an empty one.
void SwipTouchDecoder::updateStayPointBound() {
    if (_stayPoints.empty()) {
        _stayPointBound = Rect();
        return;
    }
    float x0 = _stayPoints[0].x, y0 = _stayPoints[0].y, x1 = x0, y1 = y0;
    for (const Point& p : _stayPoints) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    _stayPointBound = Rect(x0, y0, x1 - x0, y1 - y0);
}

void SwipTouchDecoder::start(float x, float y) {
    // A glide still running would pull the node against the finger. Stopping it also drops its
    // pending finish(), so _current stays at the index it had before that glide.
    StayIndexReporter::stopSnapActions(_delegateNode);
    _lastStep = Point();
    _downClock = clockTicks();
    _downPoint = Point(x, y);
    _moving = true;
}

bool SwipTouchDecoder::onTouchDwon(float x, float y) {
    if (!_delegateNode) return false;
    // A node narrower than a point takes a swipe anywhere.
    if (_delegateNode->getContentSize().width >= 1.0f && !_delegateNode->isTouchInSize(x, y)) return false;
    start(x, y);
    return true;
}

namespace {
// At 95 with a step of 10 and an upper limit of 100 the result is 100. The limits must be in
// order, lo not above hi.
float clampAxis(float p, float d, float lo, float hi) {
    if (p + d > hi) return hi;
    if (p + d < lo) return lo;
    return p + d;
}
} // namespace

bool SwipTouchDecoder::onTouchMove(float x, float y, float dx, float dy) {
    // A move without an accepted down opens the swipe from here; it is claimed, but its own step
    // is not applied.
    if (!_moving) {
        start(x, y);
        return true;
    }
    if (!_delegateNode) return true;
    Point d(dx, dy);
    if (_restrict) d = _restrict->restrict(dx, dy);
    const Point p = _delegateNode->getPosition();
    const Point next(clampAxis(p.x, d.x, _minPoint.x, _maxPoint.x), clampAxis(p.y, d.y, _minPoint.y, _maxPoint.y));
    // Records the step really made, which is shorter than the finger's when a limit cut it.
    _lastStep = Point(next.x - p.x, next.y - p.y);
    _delegateNode->setPosition(next);
    return true;
}

// Squared distances are enough to compare. A tie keeps the earlier point, and an empty list gives
// 0, so callers must check for points themselves.
int SwipTouchDecoder::nearest(float x, float y) const {
    int best = 0;
    float bestD2 = 0;
    for (size_t i = 0; i < _stayPoints.size(); ++i) {
        float dx = _stayPoints[i].x - x, dy = _stayPoints[i].y - y;
        float d2 = dx * dx + dy * dy;
        if (i == 0 || d2 < bestD2) {
            best = int(i);
            bestD2 = d2;
        }
    }
    return best;
}

// The offset decides the direction, but the result moves one index at most. With points at 0, 100,
// 200 and 300, a node at 90 is nearest index 1; an offset of 200 reaches index 3, and the answer
// is 2.
int SwipTouchDecoder::findNear(float px, float py, float ox, float oy) const {
    const int a = nearest(px, py);
    const int b = nearest(px + ox, py + oy);
    return b > a ? a + 1 : (b < a ? a - 1 : a);
}

bool SwipTouchDecoder::onTouchUp(float, float) {
    if (!_moving) return false;
    _moving = false;
    RefPtr<SwipTouchDecoder> keepSelf(this);
    RefPtr<Node> node(_delegateNode);
    if (!node) return false;
    const double dt = clockTicks() - _downClock;
    Point t(_totalMoveX, _totalMoveY);
    // The total is restricted like the single steps, so movement on a blocked axis cannot choose
    // the target.
    if (_restrict) t = _restrict->restrict(t.x, t.y);
    // No processor time between down and up: no velocity rather than a NaN.
    const float vx = dt > 0 ? float(t.x * 1000.0 / dt) : 0.0f;
    const float vy = dt > 0 ? float(t.y * 1000.0 / dt) : 0.0f;
    // Distance and speed are weighted and added, then limited both ways. With rates of 0.5 and 10,
    // a total of 300 at speed 3 gives 180, which a _maxOffset of 100 cuts to 100.
    const float ox = std::max(-_maxOffset, std::min(_maxOffset, t.x * _touchMoveRate + vx * _speedRate));
    const float oy = std::max(-_maxOffset, std::min(_maxOffset, t.y * _touchMoveRate + vy * _speedRate));
    const Point p = node->getPosition();
    _lastRelease = p;
    if (_stayPoints.empty()) {
        log("SwipTouchDecoder: released without stay points, the node stays where it is");
        // Start and finish are still reported, with equal indexes, so a listener waiting for the
        // end of the swipe gets it.
        _target = _current;
        reportStart();
        finish();
        return false;
    }
    _target = findNear(p.x, p.y, ox, oy);
    reportStart();
    // Taken out of the scene by a listener: no glide to hold it paused for good.
    if (node->isRunning()) glide();
    return false;
}

void SwipTouchDecoder::goToNewStayIndex(int index) {
    RefPtr<SwipTouchDecoder> keepSelf(this);
    RefPtr<Node> node(_delegateNode);
    // A bad index or a node without a parent cannot glide; both reports are sent at once with the
    // index unchanged.
    if (index < 0 || index >= int(_stayPoints.size()) || !node || !node->getParent()) {
        log("SwipTouchDecoder: no stay point %d to go to (%d points)", index, int(_stayPoints.size()));
        _target = _current;
        reportStart();
        finish();
        return;
    }
    StayIndexReporter::stopSnapActions(node.get());
    _target = index;
    reportStart();
    glide();
}

void SwipTouchDecoder::setStayIndex(int index) {
    if (index < 0 || index >= int(_stayPoints.size())) return;
    _current = index;
    if (_delegateNode && _delegateNode->getParent()) {
        StayIndexReporter::stopSnapActions(_delegateNode);
        _delegateNode->setPosition(_stayPoints[index]);
    }
}

void SwipTouchDecoder::reportStart() {
    listenerStart(_current, _target);
    runScript(0, _current, _target);
}

void SwipTouchDecoder::glide() {
    Node* node = _delegateNode;
    // A listener may have dropped the node or the points.
    if (!node || _target < 0 || _target >= int(_stayPoints.size())) {
        _target = _current;
        finish();
        return;
    }
    // The listeners told by reportStart() may have started another glide, so it is stopped again
    // just before this one runs.
    StayIndexReporter::stopSnapActions(node);
    ElfInterAction* move = ElfInterAction::create(MoveTo::create(_animateTime, _stayPoints[_target]), _interpolator);
    if (!move) return;
    // The captured reference keeps the decoder alive for as long as the callback exists.
    RefPtr<SwipTouchDecoder> self(this);
    Action* action = Sequence::createWithTwoActions(move, CallFunc::create([self] { self->finish(); }));
    // The tag goes on the whole sequence, so stopSnapActions() ends the movement and the callback
    // together.
    action->setTag(StayIndexReporter::kSnapActionTag);
    node->runAction(action);
}

void SwipTouchDecoder::finish() {
    RefPtr<SwipTouchDecoder> keepSelf(this);
    // Copied first, because a listener may start another change and alter _target before the
    // script is told.
    const int from = _current, to = _target;
    listenerFinished(from, to);
    runScript(1, from, to);
    _current = to;
}

} // namespace elf
