/*
 * Turns touches into world points and puts each through two gates, quickJudge on the node's
 * touchability and secondJudge for subclasses, before calling the gesture hooks. A begin records
 * the down point, moves add up the steps from the last point, and an end adds the final step,
 * calls onTouchUp and resets. Steps and totals are updated before onTouchMove and onTouchUp run,
 * so a subclass can read them there.
 */
#include "Extends/EventDecode/BasicEventDecoder.h"
#include "Extends/node/ElfNode.h"
#include "Extends/utils/NodeHelper.h"
#include "app/TriggerListener.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace elf {

namespace {

bool worldLocation(Touch* touch, Point& out) {
    if (!touch) return false;
    out = Director::getInstance()->convertToGL(touch->getLocationInView());
    return true;
}

} // namespace

BasicEventDecoder::BasicEventDecoder() : _listeners(autoreleased(new Array())) {}

BasicEventDecoder::~BasicEventDecoder() = default;

bool BasicEventDecoder::elfTouchBegan(Touch* touch, Event*) {
    Point p;
    if (!worldLocation(touch, p)) return false;
    if (!quickJudge(p.x, p.y)) return false;
    return elfTouchBegan2f(p.x, p.y);
}

bool BasicEventDecoder::elfTouchMoved(Touch* touch, Event*) {
    Point p;
    if (!worldLocation(touch, p)) return false;
    // A refused move returns before the last point changes, so the next admitted one carries the
    // whole distance as a single step.
    if (!quickJudge(p.x, p.y)) return false;
    return elfTouchMoved2f(p.x, p.y);
}

bool BasicEventDecoder::elfTouchEnded(Touch* touch, Event*) {
    Point p;
    // An end outside the clip area still counts: only the node's own state is asked.
    if (worldLocation(touch, p) && quickJudge()) return elfTouchEnded2f(p.x, p.y);
    // Reached when there is no touch or the node can no longer be touched: the gesture is wiped
    // without a call to onTouchUp.
    reset();
    return false;
}

bool BasicEventDecoder::elfTouchCancelled(Touch* touch, Event* event) { return elfTouchEnded(touch, event); }

bool BasicEventDecoder::elfTouchBegan2f(float x, float y) {
    _downX = _lastX = x;
    _downY = _lastY = y;
    if (!secondJudge(x, y)) return false;
    return onTouchDwon(x, y);
}

bool BasicEventDecoder::elfTouchMoved2f(float x, float y) {
    if (!secondJudge(x, y)) return false;
    // A negative last x stands for no previous point, so the step is zero and this point becomes
    // the start. From a last x of 100, a move to 108 gives a step of 8.
    if (_lastX >= 0) {
        _moveX = x - _lastX;
        _moveY = y - _lastY;
    } else {
        _moveX = _moveY = 0;
    }
    _lastX = x;
    _lastY = y;
    _totalMoveX += _moveX;
    _totalMoveY += _moveY;
    return onTouchMove(x, y, _moveX, _moveY);
}

bool BasicEventDecoder::elfTouchEnded2f(float x, float y) {
    if (!secondJudge(x, y)) {
        reset();
        return false;
    }
    if (_lastX >= 0) {
        _moveX = x - _lastX;
        _moveY = y - _lastY;
    }
    _totalMoveX += _moveX;
    _totalMoveY += _moveY;
    RefPtr<BasicEventDecoder> keep(this); // onTouchUp may drop the node and with it this decoder
    bool result = onTouchUp(x, y);
    // The reset must follow onTouchUp, because subclasses still read the down point and the totals
    // in that hook.
    reset();
    return result;
}

bool BasicEventDecoder::elfTouchCancelled2f(float x, float y) { return elfTouchEnded2f(x, y); }

bool BasicEventDecoder::quickJudge() { return _touchEnable && NodeHelper::isRealTouchable(_delegateNode); }

bool BasicEventDecoder::quickJudge(float x, float y) {
    return _touchEnable && NodeHelper::isRealTouchable(_delegateNode, x, y);
}

bool BasicEventDecoder::secondJudge(float, float) { return true; }

void BasicEventDecoder::reset() {
    _lastX = -1.0f;
    _moveX = _moveY = 0;
    _totalMoveX = _totalMoveY = 0;
    _downX = _downY = kNoDown;
}

void BasicEventDecoder::setTouchEnable(bool enable) { _touchEnable = enable; }

bool BasicEventDecoder::getTouchEnable() { return _touchEnable; }

void BasicEventDecoder::setDelegateNode(ElfNode* node) { _delegateNode = node; }

void BasicEventDecoder::trigger() {
    // A listener may add or clear listeners, or drop the node: walk a copy.
    RefPtr<BasicEventDecoder> keep(this);
    // The loop hands the raw _delegateNode to the listeners, so the node is held until the last
    // one has run.
    RefPtr<Node> node(_delegateNode);
    std::vector<RefPtr<TriggerListener>> listeners;
    listeners.reserve(_listeners->count());
    for (auto& ref : *_listeners) listeners.emplace_back(static_cast<TriggerListener*>(ref.get()));
    for (auto& l : listeners) l->trigger(_delegateNode);
}

bool BasicEventDecoder::isRealTouchable() { return NodeHelper::isRealTouchable(_delegateNode); }

void BasicEventDecoder::addListener(TriggerListener* listener) {
    if (listener) _listeners->addObject(listener);
}

void BasicEventDecoder::clearListeners() { _listeners->removeAllObjects(); }

} // namespace elf
