#pragma once
#include "engine/actions/Action.h"
#include <vector>

namespace engine {

class Array;

// An action spread over its duration. Each step adds dt to the elapsed time
// and calls update(min(1, elapsed / duration)); a zero duration completes on
// its first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    float getElapsed() const { return _elapsed; }

    bool isDone() override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* copy() override { return nullptr; }
    ActionInterval* reverse() override;

protected:
    float _elapsed = 0;
};

// Runs actions one after another.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // Null entries end the list; a single action is padded with an empty one.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(Array* actions);
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Sequence() override;

    Sequence* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    RefPtr<FiniteTimeAction> _actions[2];
    float _split = 0;
    int _last = -1;
};

// Runs actions at the same time; the shorter one is padded with a delay.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(Array* actions);
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Spawn() override;

    Spawn* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    RefPtr<FiniteTimeAction> _one, _two;
};

// Runs an action a number of times; done after exactly times × its duration.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    FiniteTimeAction* getInnerAction() const { return _innerAction.get(); }
    void setInnerAction(FiniteTimeAction* a) { _innerAction = a; }
    unsigned int getTimes() const { return _times; }

    Repeat* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() override;

protected:
    unsigned int _times = 0;
    unsigned int _total = 0;
    float _nextDt = 0;
    RefPtr<FiniteTimeAction> _innerAction;
};

// Runs an interval action again and again; never done (stop it).
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;

    ActionInterval* getInnerAction() const { return _innerAction.get(); }
    void setInnerAction(ActionInterval* a) { _innerAction = a; }

    RepeatForever* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() override { return false; }

protected:
    RefPtr<ActionInterval> _innerAction;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    DelayTime* copy() override;
    ActionInterval* reverse() override;
    void update(float t) override { (void)t; }
};

// Runs an action backwards in time.
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);
    bool initWithAction(FiniteTimeAction* action);
    ~ReverseTime() override;

    ReverseTime* copy() override;
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    RefPtr<FiniteTimeAction> _other;
};

} // namespace engine
