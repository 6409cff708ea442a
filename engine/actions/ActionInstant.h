#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include <functional>
#include <memory>

namespace engine {

// An action that does all its work in one step (duration 0).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() override { return true; }
    void step(float dt) override;
    void update(float t) override { (void)t; }
    ActionInstant* copy() override { return nullptr; }
    FiniteTimeAction* reverse() override;
};

// Does nothing; pads one-action sequences and spawns.
class ExtraAction : public ActionInstant {
public:
    static ExtraAction* create() { return autoreleased(new ExtraAction()); }
    ExtraAction* copy() override { return create(); }
    FiniteTimeAction* reverse() override { return create(); }
};

class Show : public ActionInstant {
public:
    static Show* create() { return autoreleased(new Show()); }
    void update(float t) override;
    Show* copy() override { return create(); }
    FiniteTimeAction* reverse() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create() { return autoreleased(new Hide()); }
    void update(float t) override;
    Hide* copy() override { return create(); }
    FiniteTimeAction* reverse() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create() { return autoreleased(new ToggleVisibility()); }
    void update(float t) override;
    ToggleVisibility* copy() override { return create(); }
    FiniteTimeAction* reverse() override { return create(); }
};

// Puts the target at a position (the node's own setPosition).
class Place : public ActionInstant {
public:
    static Place* create(const Point& pos);
    bool initWithPosition(const Point& pos) { _position = pos; return true; }
    void update(float t) override;
    Place* copy() override { return create(_position); }
    // Placing has nothing to undo; the reverse places again.
    FiniteTimeAction* reverse() override { return create(_position); }

protected:
    Point _position;
};

using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
#define callfunc_selector(SEL) (static_cast<::engine::SEL_CallFunc>(&SEL))
#define callfuncN_selector(SEL) (static_cast<::engine::SEL_CallFuncN>(&SEL))

class CallFunc;
// Runs a script function for a call-function action; the script host installs it.
using CallFuncScriptHook = void (*)(CallFunc* action, int handler);

// Calls something: a member function of a target (retained), a C++ function, or
// a script handler (an integer reference owned by the action and its copies).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(int scriptHandler);
    ~CallFunc() override;

    virtual void execute();
    void update(float t) override;
    CallFunc* copy() override;
    // Calling has nothing to undo; the reverse calls again.
    FiniteTimeAction* reverse() override { return copy(); }

    Ref* getTargetCallback() const { return _selectorTarget.get(); }
    void setTargetCallback(Ref* target) { _selectorTarget = target; }
    int getScriptHandler() const { return _scriptHandler ? *_scriptHandler : 0; }

    static void setScriptHook(CallFuncScriptHook hook);

protected:
    CallFunc() = default;
    void copyInto(CallFunc* other) const;

    RefPtr<Ref> _selectorTarget;
    SEL_CallFunc _callFunc = nullptr;
    std::function<void()> _function;
    std::shared_ptr<int> _scriptHandler; // released through the script host with the last copy
};

// As CallFunc, passing the node the action runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> fn);
    static CallFuncN* create(int scriptHandler);
    void execute() override;
    CallFuncN* copy() override;

protected:
    CallFuncN() = default;
    SEL_CallFuncN _callFuncN = nullptr;
    std::function<void(Node*)> _functionN;
};

} // namespace engine
