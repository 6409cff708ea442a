/*
 * Implements the actions that take time and the composites built from them. ActionInterval::step
 * turns elapsed time into progress from 0 to 1 and hands it to update; composites translate that
 * progress into their children's own and call the children's update directly, so a child's elapsed
 * time does not advance there. RepeatForever is the exception: it steps its child with real time.
 * An action must be started before it is updated, and composites start and stop their children as
 * progress crosses boundaries. Copy and reverse rebuild the tree and give null if a needed child
 * gives null.
 */
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <cmath>

namespace engine {

// ------------------------------------------------------------------ ActionInterval

bool ActionInterval::initWithDuration(float d) {
    // Negative lengths become 0, and so does NaN, because the comparison is false for it.
    _duration = d > 0 ? d : 0;
    _elapsed = 0;
    return true;
}

bool ActionInterval::isDone() { return _elapsed >= _duration; }

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // A zero duration counts as complete, which also avoids dividing by zero. With a duration of
    // 2, an elapsed time of 0.5 gives 0.25, and 2.3 is clamped to 1, so the final update lands
    // exactly on the end.
    float t = _duration > 0 ? _elapsed / _duration : 1.0f;
    update(std::max(0.0f, std::min(1.0f, t)));
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

ActionInterval* ActionInterval::reverse() {
    log("ActionInterval: this action has no reverse");
    return nullptr;
}

namespace {

// Builds a list of actions as nested pairs, left to right; a single action is
// paired with an empty one so the result is always of the composite's type.
template <class Composite>
Composite* chainInPairs(const std::vector<FiniteTimeAction*>& actions, const char* emptyMessage) {
    // Three actions a, b, c become ((a, b), c). The first null ends the list and later entries are
    // ignored.
    FiniteTimeAction* prev = nullptr;
    size_t n = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) break;
        ++n;
        prev = prev ? Composite::createWithTwoActions(prev, a) : a;
    }
    if (!prev) {
        ENGINE_ASSERT(false, emptyMessage);
        return nullptr;
    }
    if (n == 1) return Composite::createWithTwoActions(prev, ExtraAction::create());
    // With two or more actions prev was made by createWithTwoActions, so the cast holds. A lone
    // action has no such guarantee and is paired above instead.
    return static_cast<Composite*>(prev);
}

std::vector<FiniteTimeAction*> finiteActionsOf(Array* actions) {
    std::vector<FiniteTimeAction*> list;
    // An element that is not a FiniteTimeAction casts to null, which ends the list there when the
    // chain is built.
    if (actions)
        for (auto& o : *actions) list.push_back(dynamic_cast<FiniteTimeAction*>(o.get()));
    return list;
}

} // namespace

// ------------------------------------------------------------------ Sequence

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* s = new Sequence();
    if (s->initWithTwoActions(one, two)) return autoreleased(s);
    delete s;
    return nullptr;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return chainInPairs<Sequence>(actions, "Sequence needs at least one action");
}

Sequence* Sequence::create(Array* actions) { return create(finiteActionsOf(actions)); }

bool Sequence::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        ENGINE_ASSERT(false, "Sequence needs two actions");
        return false;
    }
    initWithDuration(one->getDuration() + two->getDuration());
    _actions[0] = one;
    _actions[1] = two;
    return true;
}

Sequence::~Sequence() = default;

Sequence* Sequence::copy() {
    FiniteTimeAction* a = _actions[0]->copy();
    FiniteTimeAction* b = _actions[1]->copy();
    return a && b ? createWithTwoActions(a, b) : nullptr;
}

// Reverses each child and also swaps their order, so the last thing done is the first undone.
ActionInterval* Sequence::reverse() {
    FiniteTimeAction* b = _actions[1]->reverse();
    FiniteTimeAction* a = _actions[0]->reverse();
    return a && b ? createWithTwoActions(b, a) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The share of the total time taken by the first action: 1 s followed by 3 s gives 0.25. When
    // both are instant it is 0, which sends every update to the second slot.
    _split = _duration > 0 ? _actions[0]->getDuration() / _duration : 0;
    // -1 means that neither child has been started in this run.
    _last = -1;
}

void Sequence::stop() {
    // Only the child in the current slot can still be running, as update stops the other one when
    // it leaves it.
    if (_last != -1) _actions[_last]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    int found;
    float newT;
    if (t < _split) {
        found = 0;
        // Rescales to the child's own 0..1 range. With a split of 0.25, overall progress 0.125 is
        // 0.5 of the first action.
        newT = _split != 0 ? t / _split : 1;
    } else {
        found = 1;
        // With a split of 0.25, progress 0.5 gives 0.25 / 0.75, about 0.33 of the second action. A
        // split of 1 means the second action takes no time, so it is completed at once and the
        // division by zero is avoided.
        newT = _split == 1 ? 1 : (t - _split) / (1 - _split);
    }
    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped over entirely: give it its whole effect.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            // The previous frame may have left the first action short of its end, so it is
            // completed before being stopped and the second one starts from its final state.
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Running backwards (inside a reverse-time action).
        _actions[1]->update(0);
        _actions[1]->stop();
    }
    // An instant already done in this slot must not fire again.
    if (found == _last && _actions[found]->isDone()) return;
    // Start only on entering a slot; restarting on every update would reset the child each frame.
    if (found != _last) _actions[found]->startWithTarget(_target);
    _actions[found]->update(newT);
    _last = found;
}

// ------------------------------------------------------------------ Spawn

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    auto* s = new Spawn();
    if (s->initWithTwoActions(one, two)) return autoreleased(s);
    delete s;
    return nullptr;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return chainInPairs<Spawn>(actions, "Spawn needs at least one action");
}

Spawn* Spawn::create(Array* actions) { return create(finiteActionsOf(actions)); }

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) {
        ENGINE_ASSERT(false, "Spawn needs two actions");
        return false;
    }
    float d1 = one->getDuration(), d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));
    _one = one;
    _two = two;
    // Pads the shorter child so that both have the same length and one progress value fits both.
    // For 3 s and 1 s, the second becomes a sequence of itself and a 2 s delay.
    if (d1 > d2) _two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    else if (d1 < d2) _one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    return true;
}

Spawn::~Spawn() = default;

Spawn* Spawn::copy() {
    FiniteTimeAction* a = _one->copy();
    FiniteTimeAction* b = _two->copy();
    return a && b ? createWithTwoActions(a, b) : nullptr;
}

// The padding is reversed along with the child, so its delay moves to the front. A child that
// ended 2 s early then starts 2 s late, a true mirror of the forward run.
ActionInterval* Spawn::reverse() {
    FiniteTimeAction* a = _one->reverse();
    FiniteTimeAction* b = _two->reverse();
    return a && b ? createWithTwoActions(a, b) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop() {
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    _one->update(t);
    _two->update(t);
}

// ------------------------------------------------------------------ Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* r = new Repeat();
    if (r->initWithAction(action, times)) return autoreleased(r);
    delete r;
    return nullptr;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ENGINE_ASSERT(false, "Repeat needs an action");
        return false;
    }
    // Zero times gives a zero duration, and isDone is then true from the start.
    initWithDuration(action->getDuration() * float(times));
    _times = times;
    _innerAction = action;
    _total = 0;
    return true;
}

Repeat::~Repeat() = default;

Repeat* Repeat::copy() {
    FiniteTimeAction* a = _innerAction->copy();
    return a ? create(a, _times) : nullptr;
}

ActionInterval* Repeat::reverse() {
    FiniteTimeAction* a = _innerAction->reverse();
    return a ? create(a, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    _total = 0;
    // _nextDt is the overall progress at which the current round ends: 0.25 for the first of four
    // rounds.
    _nextDt = _duration > 0 ? _innerAction->getDuration() / _duration : 1;
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    _innerAction->stop();
    ActionInterval::stop();
}

// Maps overall progress to rounds of the inner action. _total counts finished rounds, and one
// update may finish several.
void Repeat::update(float t) {
    if (_total >= _times) return;
    if (_duration <= 0) {
        // An instant (or zero-length) action runs all its times at once.
        if (t < 1) return;
        while (_total < _times) {
            // startWithTarget has already started the first round, so only later ones need
            // starting here.
            if (_total > 0) _innerAction->startWithTarget(_target);
            _innerAction->update(1.0f);
            _innerAction->stop();
            ++_total;
        }
        return;
    }
    const float slice = _innerAction->getDuration() / _duration;
    if (t >= _nextDt) {
        // Completes every round that progress has passed. For three rounds of 1 s, a jump from 0.1
        // to 0.8 passes 0.33 and 0.67, so two rounds finish and the third is started with _nextDt
        // near 1.
        while (t > _nextDt && _total < _times) {
            _innerAction->update(1.0f);
            ++_total;
            _innerAction->stop();
            _innerAction->startWithTarget(_target);
            _nextDt += slice;
        }
        // The strict comparison in the loop does not count a round ending exactly at _nextDt, so
        // the last one is counted here at full progress.
        if (t >= 1.0f && _total < _times) ++_total;
        if (_total >= _times) {
            _innerAction->update(1.0f);
            _innerAction->stop();
        } else {
            // Position within the current round: at 0.8 of three rounds, (0.8 - 0.667) / 0.333 is
            // about 0.4. The max absorbs a slightly negative result from rounding.
            _innerAction->update(std::max(0.0f, (t - (_nextDt - slice)) / slice));
        }
    } else {
        // Still inside the current round, so the fraction of t * _times is its progress: 0.2 of
        // three rounds gives 0.6.
        _innerAction->update(std::fmod(t * float(_times), 1.0f));
    }
}

// Judged by rounds completed instead of elapsed time, so that an enclosing Sequence, which never
// steps its children, also sees when it is finished.
bool Repeat::isDone() { return _total >= _times; }

// ------------------------------------------------------------------ RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    if (r->initWithAction(action)) return autoreleased(r);
    delete r;
    return nullptr;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) {
        ENGINE_ASSERT(false, "RepeatForever needs an action");
        return false;
    }
    _innerAction = action;
    return true;
}

RepeatForever::~RepeatForever() = default;

RepeatForever* RepeatForever::copy() {
    ActionInterval* a = _innerAction->copy();
    return a ? create(a) : nullptr;
}

ActionInterval* RepeatForever::reverse() {
    ActionInterval* a = _innerAction->reverse();
    return a ? create(a) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::stop() {
    _innerAction->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    _elapsed += dt;
    // The child is stepped, not updated, so it keeps its own elapsed time and can report when a
    // round is done.
    _innerAction->step(dt);
    if (!_innerAction->isDone()) return;
    // Carry the overshoot into the next round so the rhythm does not drift.
    float over = _innerAction->getElapsed() - _innerAction->getDuration();
    _innerAction->stop();
    _innerAction->startWithTarget(_target);
    // If a 0.5 s action has reached 0.6 s, the new round begins 0.1 s in. fmod folds an overshoot
    // longer than a round into its remainder, and the duration test keeps zero-length actions away
    // from a division by zero.
    if (_innerAction->getDuration() > 0 && over > 0) _innerAction->step(std::fmod(over, _innerAction->getDuration()));
}

// ------------------------------------------------------------------ DelayTime

DelayTime* DelayTime::create(float d) {
    auto* a = new DelayTime();
    a->initWithDuration(d);
    return autoreleased(a);
}

DelayTime* DelayTime::copy() { return create(_duration); }
// Waiting is the same in both directions, so the reverse is an equal delay.
ActionInterval* DelayTime::reverse() { return create(_duration); }

// ------------------------------------------------------------------ ReverseTime

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    auto* r = new ReverseTime();
    if (r->initWithAction(action)) return autoreleased(r);
    delete r;
    return nullptr;
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    if (!action) {
        ENGINE_ASSERT(false, "ReverseTime needs an action");
        return false;
    }
    initWithDuration(action->getDuration());
    _other = action;
    return true;
}

ReverseTime::~ReverseTime() = default;

ReverseTime* ReverseTime::copy() {
    FiniteTimeAction* a = _other->copy();
    return a ? create(a) : nullptr;
}

// Reversing a reversal gives back a copy of the original action. An instant is not an
// ActionInterval, so it is wrapped in a Sequence to fit the return type.
ActionInterval* ReverseTime::reverse() {
    FiniteTimeAction* a = _other->copy();
    if (!a) return nullptr;
    if (auto* i = dynamic_cast<ActionInterval*>(a)) return i;
    return Sequence::create(std::vector<FiniteTimeAction*>{a});
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _other->startWithTarget(target);
}

void ReverseTime::stop() {
    _other->stop();
    ActionInterval::stop();
}

// Progress 0.25 drives the inner action at 0.75, so it begins at its end state and finishes at its
// start.
void ReverseTime::update(float t) { _other->update(1 - t); }

} // namespace engine
