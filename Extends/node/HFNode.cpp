/*
 * Moves a piece between seats as a small state machine in onState. State 0 lifts it and vacates
 * its seat, state 2 chooses and claims a seat and starts a flight, and state 3 makes the piece a
 * child of that seat. The link runs both ways, _currentSeat here and the HFNode pointer in the
 * seat, so code that breaks one side must clear the other. A piece pushed out of a seat goes
 * through the same states towards the seat the newcomer left.
 */
#include "Extends/node/HFNode.h"
#include "Extends/action/ElfAction.h"
#include "Extends/action/ElfFollow.h"
#include "Extends/action/ElfInterAction.h"
#include "Extends/action/InterHelper.h"
#include "Extends/node/STNode.h"
#include "Extends/utils/NodeHelper.h"
#include "app/ScriptHandlers.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include <cmath>

using namespace engine;

namespace elf {

HFNode* HFNode::create() {
    auto* n = new HFNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

HFNode::HFNode() : _hfDecoder(HFDecoder::create()), _seats(autoreleased(new Array())) {
    setEventDecoder(_hfDecoder.get());
}

HFNode::~HFNode() {
    // A seat holds its piece without a reference: clear it, or it dangles.
    if (_currentSeat && _currentSeat->getHFNode() == this) _currentSeat->setHFNode(nullptr);
    for (auto& ref : *_seats) {
        auto* seat = static_cast<STNode*>(ref.get());
        if (seat->getHFNode() == this) seat->setHFNode(nullptr);
    }
    resetListener();
}

// Clears the links to this seat but leaves it in _seats.
void HFNode::forgetSeat(STNode* seat) {
    if (_currentSeat == seat) _currentSeat = nullptr;
    if (_goingSeat == seat) _goingSeat = nullptr;
    if (_previousSeat == seat) _previousSeat = nullptr;
}

// Raises the level by one while a seat is chosen, so a piece can push out one of equal level. Each
// call needs its autoGrabAfter with _autoGrab unchanged in between, or the level drifts.
void HFNode::autoGrabBefore() {
    if (_autoGrab) ++_grabLevel;
}

void HFNode::autoGrabAfter() {
    if (_autoGrab) --_grabLevel;
}

void HFNode::clearSeats() {
    _goingSeat = nullptr;
    _seats->removeAllObjects();
}

void HFNode::addSeat(STNode* seat) {
    if (!seat) {
        log("HFNode: addSeat without a seat ignored");
        return;
    }
    _seats->addObject(seat);
}

void HFNode::removeSeat(int index) {
    if (index < 0 || unsigned(index) >= _seats->count()) {
        log("HFNode: no seat at index %d", index);
        return;
    }
    // The chosen target must not outlive its place in the list. _currentSeat is left alone, so a
    // piece can sit in a seat that is no longer listed; that is why the destructor and cleanup
    // check it separately.
    if (_goingSeat == _seats->objectAtIndex(unsigned(index))) _goingSeat = nullptr;
    _seats->removeObjectAtIndex(unsigned(index));
}

void HFNode::removeSeat(STNode* seat) {
    if (!seat) return;
    if (_goingSeat == seat) _goingSeat = nullptr;
    _seats->removeObject(seat);
}

STNode* HFNode::getSeatByIndex(int index) {
    if (index < 0 || unsigned(index) >= _seats->count()) return nullptr;
    return static_cast<STNode*>(_seats->objectAtIndex(unsigned(index)));
}

int HFNode::getSeatsNum() { return int(_seats->count()); }

// A seat outside the list clears the choice, and state 2 then picks one by _goingType.
void HFNode::setGoingSeat(STNode* seat) { _goingSeat = seat && _seats->containsObject(seat) ? seat : nullptr; }

bool HFNode::isEligible(STNode* seat) {
    if (!seat || seat->getIsLocked()) return false;
    // A seat in state type 1 is accepted without looking at its occupant. In other states it must
    // hold a piece of strictly lower level: level 2 displaces level 1, but 1 does not displace 1.
    if (seat->getStateType() == 1) return true;
    HFNode* occupant = seat->getHFNode();
    return occupant && occupant->getGrabLevel() < _grabLevel;
}

STNode* HFNode::getGoingSeatByNearest() {
    const Point me = NodeHelper::getPositionInScreen(this);
    double best = 9999999.0;
    STNode* found = nullptr;
    for (auto& ref : *_seats) {
        auto* seat = static_cast<STNode*>(ref.get());
        if (!isEligible(seat)) continue;
        const Point p = NodeHelper::getPositionInScreen(seat);
        const double d = std::hypot(double(p.x - me.x), double(p.y - me.y));
        // The strict comparison keeps the earlier seat on a tie. A seat offset by (30, 40) is at
        // distance 50 and beats one at 60.
        if (d < best) {
            best = d;
            found = seat;
        }
    }
    return found;
}

STNode* HFNode::getGoningSeatByOrderInSize() {
    const Point me = NodeHelper::getPositionInScreen(this);
    // Walks backwards, so of two overlapping seats the one added later wins.
    for (int i = int(_seats->count()) - 1; i >= 0; --i) {
        auto* seat = static_cast<STNode*>(_seats->objectAtIndex(unsigned(i)));
        if (!isEligible(seat)) continue;
        // The first seat is the fallback: taken wherever the piece is.
        if (i == 0 || seat->isTouchInSize(me.x, me.y)) return seat;
    }
    return nullptr;
}

void HFNode::onState(OnStateType s) {
    RefPtr<HFNode> keep(this); // listeners and moves may drop the last outside reference
    setColorf(1, 1, 1, 1);
    // This state is announced before the seat is chosen, so the listener can still call
    // setGoingSeat; the other states are announced after their work.
    if (s == 2) executeListener(2);
    const float seconds = _animateTime / 1000.0f;
    switch (s) {
    case 0: {
        // Remembered so that a piece displaced in state 2 can be sent to the seat this one came
        // from.
        _previousSeat = _currentSeat;
        if (_currentSeat) {
            // Another piece may have claimed the seat already, and its link must survive.
            if (_currentSeat->getHFNode() == this) _currentSeat->setHFNode(nullptr);
            _currentSeat = nullptr;
        }
        if (_fingerBinder && _fingerBinder != getParent()) {
            // The screen position is saved and restored around the change of parent, so the piece
            // does not jump. Passing false avoids cleanup, which would empty the seat list.
            const Point p = NodeHelper::getPositionInScreen(this);
            RefPtr<ElfNode> binder(_fingerBinder);
            removeFromParentAndCleanup(false);
            binder->addChild(this, 9999);
            NodeHelper::setPositionInScreen(this, p);
        }
        runAction(EaseBackIn::create(ScaleTo::create(seconds, _holdScale)));
        executeListener(0);
        break;
    }
    case 2: {
        autoGrabBefore();
        if (!_goingSeat) {
            if (_goingType == kNearest)
                setGoingSeat(getGoingSeatByNearest());
            else if (_goingType == kOrderInSize)
                setGoingSeat(getGoningSeatByOrderInSize());
        }
        // Uses runAction because runElfAction stops everything already running, and this scaling
        // has to go on alongside the flight started below.
        runAction(EaseBackOut::create(ScaleTo::create(seconds, 1.0f)));
        if (RefPtr<STNode> seat = _goingSeat) {
            // The old occupant is read before the seat is overwritten. The seat is claimed before
            // the flight starts, so other pieces see it as taken while this one is still on its
            // way.
            RefPtr<HFNode> other(seat->getHFNode());
            _currentSeat = seat.get();
            seat->setHFNode(this);
            _goingSeat = nullptr;
            if (other && other.get() != this) {
                // Without this, the occupant's state 0 would record the lost seat as its previous
                // one.
                other->_currentSeat = nullptr;
                other->_goingSeat = _previousSeat;
                const bool grab = other->getAutoGrab();
                // The displaced piece gets no raised level, while this piece keeps its own until
                // autoGrabAfter. With both at level 1 the comparison is 2 against 1, so the
                // displaced piece cannot take the seat straight back.
                other->setAutoGrab(false);
                other->onState(0);
                other->onState(2);
                other->setAutoGrab(grab);
            }
            ElfAction* flight = ElfAction::create(
                ElfInterAction::create(ElfFollow::create(seconds, seat.get()), &InterHelper::Viscous));
            if (flight) {
                flight->setListenerFunc(CallFunc::create(this, callfunc_selector(HFNode::onStateFinished)));
                runAction(flight);
            }
            _previousSeat = nullptr;
            autoGrabAfter();
        } else {
            _previousSeat = nullptr;
            autoGrabAfter();
            // With no seat found there is no flight to wait for, so the piece settles at once
            // where it is and state 3 colours it blue.
            onState(3);
        }
        break;
    }
    case 3: {
        if (RefPtr<STNode> seat = _currentSeat) {
            if (getParent() != seat.get()) {
                removeFromParentAndCleanup(false);
                seat->addChild(this, 9999);
            }
            // Positions are measured from the parent's centre, so (0, 0) puts the piece in the
            // middle of the seat.
            setPosition(Point(0, 0));
        } else {
            setColorf(0, 0, 1, 1);
        }
        executeListener(3);
        break;
    }
    default:
        executeListener(s);
        break;
    }
}

void HFNode::onStateFinished() {
    // The flight also ends when the piece is cleaned up on its way out of the
    // tree; settling then would put it back into a seat.
    if (isRunning()) onState(3);
}

void HFNode::setListener(int handler) {
    // Setting the same handler again must do nothing, since resetListener would release the very
    // handler about to be stored.
    if (handler == _handler) return;
    resetListener();
    _handler = handler;
}

void HFNode::resetListener() {
    const int old = _handler;
    _handler = 0;
    handlers::release(old);
}

void HFNode::executeListener(int state) {
    if (!_handler) return;
    RefPtr<HFNode> keep(this);
    handlers::pushInt(state);
    handlers::run(_handler, 1);
}

void HFNode::cleanup() {
    // The base cleanup runs first, while the seat links are still intact. Afterwards the piece
    // knows no seats, so they have to be added again before it is reused.
    TouchNode::cleanup();
    RefPtr<HFNode> keep(this); // the seats may hold the last reference
    if (_currentSeat && _currentSeat->getHFNode() == this) _currentSeat->setHFNode(nullptr);
    for (auto& ref : *_seats) {
        auto* seat = static_cast<STNode*>(ref.get());
        if (seat->getHFNode() == this) seat->setHFNode(nullptr);
    }
    _currentSeat = _goingSeat = _previousSeat = nullptr;
    _seats->removeAllObjects();
}

void HFNode::visit() {
    // The local reference keeps the decoder alive through its run, which comes before the drawing
    // so that its changes show in the same frame.
    RefPtr<HFDecoder> d = _hfDecoder;
    d->run();
    TouchNode::visit();
}

} // namespace elf
