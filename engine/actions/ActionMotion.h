#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves by a displacement. Moves stack: a position change made by someone else
// while it runs is kept and added to.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool initWithDuration(float duration, const Point& delta);
    MoveBy* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point _positionDelta, _startPosition, _previousPosition;
};

// Moves to a position (no reverse).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);
    MoveTo* copy() override;
    ActionInterval* reverse() override { return ActionInterval::reverse(); }
    void startWithTarget(Node* target) override;

protected:
    Point _endPosition;
};

// Parabolic hops over a displacement; stacks like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& delta, float height, unsigned int jumps);
    bool initWithDuration(float duration, const Point& delta, float height, unsigned int jumps);
    JumpBy* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point _startPosition, _delta, _previousPos;
    float _height = 0;
    unsigned int _jumps = 1;
};

// Hops to a position (no reverse).
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Point& position, float height, unsigned int jumps);
    JumpTo* copy() override;
    ActionInterval* reverse() override { return ActionInterval::reverse(); }
    void startWithTarget(Node* target) override;

protected:
    Point _endPosition;
};

// Turns to an angle the short way round (degrees, clockwise; no reverse).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    bool initWithDuration(float duration, float angleX, float angleY);
    RotateTo* copy() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _dstAngleX = 0, _startAngleX = 0, _diffAngleX = 0;
    float _dstAngleY = 0, _startAngleY = 0, _diffAngleY = 0;
};

// Turns by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    bool initWithDuration(float duration, float deltaAngleX, float deltaAngleY);
    RotateBy* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _angleX = 0, _startAngleX = 0;
    float _angleY = 0, _startAngleY = 0;
};

// Scales to factors (no reverse).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);
    ScaleTo* copy() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _startScaleX = 1, _startScaleY = 1;
    float _endScaleX = 1, _endScaleY = 1;
    float _deltaX = 0, _deltaY = 0;
};

// Multiplies the scale by factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
};

} // namespace engine
