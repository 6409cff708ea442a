#pragma once
#include "engine/input/Touch.h"

namespace engine {

class Array;

// What the touch dispatcher calls. Targeted handlers use the single-touch
// operations (and claim a touch by answering true on began), standard handlers
// the set operations, framework handlers the elfTouch operations (true = the
// touch goes no further in this phase).
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool ccTouchBegan(Touch* touch, Event* event) { (void)touch; (void)event; return false; }
    virtual void ccTouchMoved(Touch* touch, Event* event) { (void)touch; (void)event; }
    virtual void ccTouchEnded(Touch* touch, Event* event) { (void)touch; (void)event; }
    virtual void ccTouchCancelled(Touch* touch, Event* event) { (void)touch; (void)event; }

    virtual void ccTouchesBegan(Array* touches, Event* event) { (void)touches; (void)event; }
    virtual void ccTouchesMoved(Array* touches, Event* event) { (void)touches; (void)event; }
    virtual void ccTouchesEnded(Array* touches, Event* event) { (void)touches; (void)event; }
    virtual void ccTouchesCancelled(Array* touches, Event* event) { (void)touches; (void)event; }

    virtual bool elfTouchBegan(Touch* touch, Event* event) { (void)touch; (void)event; return false; }
    virtual bool elfTouchMoved(Touch* touch, Event* event) { (void)touch; (void)event; return false; }
    virtual bool elfTouchEnded(Touch* touch, Event* event) { (void)touch; (void)event; return false; }
    virtual bool elfTouchCancelled(Touch* touch, Event* event) { (void)touch; (void)event; return false; }
};

// Kept as names for delegates that only make sense with one handler kind.
class TargetedTouchDelegate : public TouchDelegate {};
class StandardTouchDelegate : public TouchDelegate {};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(double x, double y, double z, double timestamp) { (void)x; (void)y; (void)z; (void)timestamp; }
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

} // namespace engine
