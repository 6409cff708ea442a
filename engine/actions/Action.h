#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Node;
class ActionInterval;

constexpr int kActionTagInvalid = -1;

// Base of everything a node can run. The manager calls startWithTarget once,
// then step(dt) once a frame until isDone(), then stop().
class Action : public Ref {
public:
    Action() = default;
    ~Action() override = default;

    // A fresh, not yet started duplicate (autoreleased), or null when the kind
    // cannot be copied.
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
    FiniteTimeAction* copy() override { return nullptr; }
    // The action that undoes this one (autoreleased), or null (logged) when the
    // kind has none.
    virtual FiniteTimeAction* reverse();

protected:
    float _duration = 0;
};

// Runs an interval action at a multiple of normal speed (2 = twice as fast).
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);
    ~Speed() override;

    float getSpeed() const { return _speed; }
    void setSpeed(float s) { _speed = s; }
    ActionInterval* getInnerAction() const;
    void setInnerAction(ActionInterval* action);

    Speed* copy() override;
    Speed* reverse();
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override;

protected:
    float _speed = 1;
    RefPtr<ActionInterval> _innerAction;
};

} // namespace engine
