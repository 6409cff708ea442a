#pragma once
#include "engine/input/Touch.h"

namespace engine {

class Array;

// Targeted handlers see one touch at a time and claim it on began.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool ccTouchBegan(Touch* touch, Event* event) { (void)touch; (void)event; return false; }
    virtual void ccTouchMoved(Touch* touch, Event* event) { (void)touch; (void)event; }
    virtual void ccTouchEnded(Touch* touch, Event* event) { (void)touch; (void)event; }
    virtual void ccTouchCancelled(Touch* touch, Event* event) { (void)touch; (void)event; }
};

// Standard handlers see every touch of a phase together.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void ccTouchesBegan(Array* touches, Event* event) { (void)touches; (void)event; }
    virtual void ccTouchesMoved(Array* touches, Event* event) { (void)touches; (void)event; }
    virtual void ccTouchesEnded(Array* touches, Event* event) { (void)touches; (void)event; }
    virtual void ccTouchesCancelled(Array* touches, Event* event) { (void)touches; (void)event; }
};

class TouchDelegate : public TargetedTouchDelegate, public StandardTouchDelegate {
public:
    ~TouchDelegate() override = default;
};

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
