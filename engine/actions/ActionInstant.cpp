/*
 * Implements the actions that finish in a single step: visibility changes, placement and
 * callbacks. Whatever the frame time, step calls update(1), and each subclass puts its effect in
 * update. The callback actions go one level further, from update to the virtual execute, which is
 * where CallFuncN adds the node argument. Script handlers are shared between an action and its
 * copies, and are run through one hook common to all callback actions.
 */
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// One hook serves the whole process. While it is null, script handlers are skipped silently.
static CallFuncScriptHook sCallFuncHook = nullptr;

void ActionInstant::step(float dt) {
    (void)dt;
    // Progress is passed as complete at once, as a composite also does when it finishes a child
    // with update(1).
    update(1);
}

// Fallback for instants without an opposite. Sequence, Spawn and Repeat pass the null on, so one
// such child makes the whole composite's reverse null.
FiniteTimeAction* ActionInstant::reverse() {
    log("ActionInstant: this action has no reverse");
    return nullptr;
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}
FiniteTimeAction* Show::reverse() { return Hide::create(); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
FiniteTimeAction* Hide::reverse() { return Show::create(); }

void ToggleVisibility::update(float) {
    // Flipping twice restores the state, which is why the reverse of a toggle is another toggle.
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Point& pos) {
    auto* p = new Place();
    p->initWithPosition(pos);
    return autoreleased(p);
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

// ------------------------------------------------------------------ CallFunc

void CallFunc::setScriptHook(CallFuncScriptHook hook) { sCallFuncHook = hook; }

// Wraps a handler so that the custom deleter releases it exactly once, when the last action
// sharing it goes away. Handler 0 means none and gives an empty pointer, so nothing is released
// for it.
static std::shared_ptr<int> ownHandler(int handler) {
    if (!handler) return nullptr;
    return std::shared_ptr<int>(new int(handler), [](int* h) {
        Node::releaseScriptHandler(*h);
        delete h;
    });
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    auto* c = new CallFunc();
    c->_selectorTarget = target;
    c->_callFunc = selector;
    return autoreleased(c);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* c = new CallFunc();
    c->_function = std::move(fn);
    return autoreleased(c);
}

CallFunc* CallFunc::create(int scriptHandler) {
    auto* c = new CallFunc();
    c->_scriptHandler = ownHandler(scriptHandler);
    return autoreleased(c);
}

CallFunc::~CallFunc() = default;

// Copies the fields CallFunc knows about, for use by subclass copies too. The handler pointer is
// shared, not duplicated, so its release waits for the last holder.
void CallFunc::copyInto(CallFunc* other) const {
    other->_selectorTarget = _selectorTarget;
    other->_callFunc = _callFunc;
    other->_function = _function;
    other->_scriptHandler = _scriptHandler;
    other->_tag = _tag;
}

CallFunc* CallFunc::copy() {
    auto* c = new CallFunc();
    copyInto(c);
    return autoreleased(c);
}

void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    // The callee may stop this action (and drop the last reference to it).
    RefPtr<Ref> keep(this);
    // The three kinds of callback are tested independently; each create overload fills in just one
    // of them.
    if (_selectorTarget && _callFunc) (_selectorTarget.get()->*_callFunc)();
    if (_function) _function();
    if (_scriptHandler && sCallFuncHook) sCallFuncHook(this, *_scriptHandler);
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    auto* c = new CallFuncN();
    c->_selectorTarget = target;
    c->_callFuncN = selector;
    return autoreleased(c);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* c = new CallFuncN();
    c->_functionN = std::move(fn);
    return autoreleased(c);
}

CallFuncN* CallFuncN::create(int scriptHandler) {
    auto* c = new CallFuncN();
    c->_scriptHandler = ownHandler(scriptHandler);
    return autoreleased(c);
}

CallFuncN* CallFuncN::copy() {
    auto* c = new CallFuncN();
    copyInto(c);
    // copyInto covers only the base fields, so those added by CallFuncN must be copied here.
    c->_callFuncN = _callFuncN;
    c->_functionN = _functionN;
    return autoreleased(c);
}

void CallFuncN::execute() {
    RefPtr<Ref> keep(this);
    // Read once before any callback runs, so a callee that changes _target does not alter what is
    // passed on.
    Node* node = _target;
    if (_selectorTarget && _callFuncN) (_selectorTarget.get()->*_callFuncN)(node);
    if (_functionN) _functionN(node);
    if (_scriptHandler && sCallFuncHook) sCallFuncHook(this, *_scriptHandler);
}

} // namespace engine
