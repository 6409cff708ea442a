/*
 * Interval actions that drive a node's position, rotation and scale. startWithTarget() records the
 * node's state at that moment, and update(t) sets the value for progress t from that record. The
 * variants that go to an end value turn it into a difference at start, so their copy() passes on
 * the end value and a copy can start from anywhere. Moves and jumps take in position changes made
 * by others between updates, while rotations and scales overwrite such changes.
 */
#include "engine/actions/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include <cmath>

namespace engine {

// ------------------------------------------------------------------ MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration, delta);
    return autoreleased(a);
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    // The qualified name is required: this two-argument overload hides the one in the base class.
    ActionInterval::initWithDuration(duration);
    _positionDelta = delta;
    return true;
}

MoveBy* MoveBy::copy() { return create(_duration, _positionDelta); }
ActionInterval* MoveBy::reverse() { return create(_duration, -_positionDelta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update() shifts the start only by what others have moved
    // since.
    _previousPosition = _startPosition = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    Point current = _target->getPosition();
    // Whatever moved the node since our last write is added to the start. With a start of 0 and a
    // delta of 100, t = 0.5 writes 50; if another action makes that 60, the start becomes 10 and t
    // = 0.6 writes 70.
    _startPosition += current - _previousPosition;
    Point p = _startPosition + _positionDelta * t;
    _target->setPosition(p);
    _previousPosition = p;
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration, position);
    return autoreleased(a);
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

// Built from the end position; the inherited copy() would yield a MoveBy with a fixed
// displacement.
MoveTo* MoveTo::copy() { return create(_duration, _endPosition); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out at each start, as the node's place is not known earlier: an end of 100 from 40
    // gives a delta of 60. The inherited update() does the rest.
    _positionDelta = _endPosition - target->getPosition();
}

// ------------------------------------------------------------------ JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Point& delta, float height, unsigned int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration, delta, height, jumps);
    return autoreleased(a);
}

bool JumpBy::initWithDuration(float duration, const Point& delta, float height, unsigned int jumps) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::copy() { return create(_duration, _delta, _height, _jumps); }
ActionInterval* JumpBy::reverse() { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPos = _startPosition = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Progress within the current hop, from 0 up to 1. At t = 1 it is 0 again, so the arc adds
    // nothing and the node lands exactly on the displacement; with 0 jumps it stays 0 and the path
    // is a straight line.
    float frac = std::fmod(t * float(_jumps), 1.0f);
    // The factor 4 makes the parabola peak at _height, since frac * (1 - frac) is at most 0.25.
    // With 2 jumps and a height of 50, t = 0.25 gives frac 0.5 and an arc of 50.
    float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    float x = _delta.x * t;
    Point current = _target->getPosition();
    _startPosition += current - _previousPos;
    Point p = _startPosition + Point(x, y);
    _target->setPosition(p);
    _previousPos = p;
}

JumpTo* JumpTo::create(float duration, const Point& position, float height, unsigned int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration, position, height, jumps);
    // The inherited init has put position into _delta as well, but that value lasts only until
    // startWithTarget() replaces it with the real displacement.
    a->_endPosition = position;
    return autoreleased(a);
}

JumpTo* JumpTo::copy() { return create(_duration, _endPosition, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _endPosition - _startPosition;
}

// ------------------------------------------------------------------ RotateTo / RotateBy

// One call when both axes agree, so nodes that override setRotation see it.
static void applyRotation(Node* n, float x, float y) {
    if (x == y) {
        n->setRotation(x);
    } else {
        n->setRotationX(x);
        n->setRotationY(y);
    }
}

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    auto* a = new RotateTo();
    a->initWithDuration(duration, angleX, angleY);
    return autoreleased(a);
}

bool RotateTo::initWithDuration(float duration, float angleX, float angleY) {
    ActionInterval::initWithDuration(duration);
    _dstAngleX = angleX;
    _dstAngleY = angleY;
    return true;
}

RotateTo* RotateTo::copy() { return create(_duration, _dstAngleX, _dstAngleY); }

// Reduces current to less than one turn, keeping its sign, then corrects a difference beyond 180
// by one full turn. From 350 to 10 the difference is -340, which becomes 20, so the angle runs
// from 350 to 370. A difference of exactly 180 is left as it is.
static void shortestTurn(float current, float dst, float& start, float& diff) {
    start = current > 0 ? std::fmod(current, 360.0f) : std::fmod(current, -360.0f);
    diff = dst - start;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each axis is worked out by itself, so the two may turn in opposite directions.
    shortestTurn(target->getRotationX(), _dstAngleX, _startAngleX, _diffAngleX);
    shortestTurn(target->getRotationY(), _dstAngleY, _startAngleY, _diffAngleY);
}

void RotateTo::update(float t) {
    if (_target) applyRotation(_target, _startAngleX + _diffAngleX * t, _startAngleY + _diffAngleY * t);
}

RotateBy* RotateBy::create(float duration, float deltaAngle) { return create(duration, deltaAngle, deltaAngle); }

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
    auto* a = new RotateBy();
    a->initWithDuration(duration, deltaAngleX, deltaAngleY);
    return autoreleased(a);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    ActionInterval::initWithDuration(duration);
    _angleX = deltaAngleX;
    _angleY = deltaAngleY;
    return true;
}

RotateBy* RotateBy::copy() { return create(_duration, _angleX, _angleY); }
ActionInterval* RotateBy::reverse() { return create(_duration, -_angleX, -_angleY); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken as it is, with no reduction to one turn, so a delta of 720 really spins the node
    // twice.
    _startAngleX = target->getRotationX();
    _startAngleY = target->getRotationY();
}

void RotateBy::update(float t) {
    if (_target) applyRotation(_target, _startAngleX + _angleX * t, _startAngleY + _angleY * t);
}

// ------------------------------------------------------------------ ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration, sx, sy);
    return autoreleased(a);
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    return true;
}

ScaleTo* ScaleTo::copy() { return create(_duration, _endScaleX, _endScaleY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    float sx = _startScaleX + _deltaX * t;
    float sy = _startScaleY + _deltaY * t;
    // Equal factors go through the single call, for the same reason as in applyRotation().
    if (sx == sy) {
        _target->setScale(sx);
    } else {
        _target->setScaleX(sx);
        _target->setScaleY(sy);
    }
}

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration, sx, sy);
    return autoreleased(a);
}

// In this class the end fields hold factors, not final scales, so they can be passed on unchanged.
ScaleBy* ScaleBy::copy() { return create(_duration, _endScaleX, _endScaleY); }

ActionInterval* ScaleBy::reverse() {
    // The reverse uses 1 / factor, which does not exist for 0. Callers must be ready for null.
    if (_endScaleX == 0 || _endScaleY == 0) {
        log("ScaleBy: a scale by 0 has no reverse");
        return nullptr;
    }
    return create(_duration, 1 / _endScaleX, 1 / _endScaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the differences the base has just computed, which treat the factors as final
    // scales. A start of 2 with a factor of 3 gives a delta of 4 and ends at 6; the base's value
    // would end at 3.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

} // namespace engine
