#pragma once
#include "engine/base/Ref.h"

namespace engine {

class Node;

constexpr int kActionTagInvalid = -1;

// Base of everything a node can run. The manager calls step(dt) once a frame
// until isDone(), then stop().
class Action : public Ref {
public:
    Action() = default;
    ~Action() override = default;

    virtual Action* copy() { return nullptr; }
    virtual bool isDone() { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) { (void)dt; }
    // t runs from 0 to 1 over the action's life.
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return _target; }
    void setTarget(Node* t) { _target = t; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* t) { _originalTarget = t; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Node* _originalTarget = nullptr; // the manager retains targets, not the action
    Node* _target = nullptr;
    int _tag = kActionTagInvalid;
};

// An action with a known duration (seconds).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    virtual FiniteTimeAction* reverse() { return nullptr; }

protected:
    float _duration = 0;
};

} // namespace engine
