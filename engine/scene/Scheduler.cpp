/*
 * Keeps three lists of callbacks and runs them from update(dt): per-frame entries, timers grouped
 * by target, and free-standing function timers. Unscheduling flags an entry as removed and drops
 * its function; compact() erases flagged entries once no update is running, so a callback may
 * schedule or unschedule while the lists are being walked. _updating counts the updates in
 * progress, and _needsCompaction tells compact() that there is work to do. A target is retained
 * while it has a timer element, but not for a per-frame entry, which must be unscheduled before
 * the target dies.
 */
#include "engine/scene/Scheduler.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include <algorithm>

namespace engine {

// Shared by all schedulers. While it is null, a node's script handler is skipped and just
// update(dt) runs.
static Scheduler::UpdateScriptHook sUpdateScriptHook = nullptr;
void Scheduler::setUpdateScriptHook(UpdateScriptHook hook) { sUpdateScriptHook = hook; }

// Absorbs float drift when small steps add up to an interval.
static constexpr float kTimerEpsilon = 1e-5f;

Scheduler::Scheduler() = default;

// Flagged elements give up their reference when they are retired, so just the live ones are
// released here.
Scheduler::~Scheduler() {
    for (auto& e : _timers)
        if (!e->removed && e->target) e->target->release();
}

// Compares the elapsed time with the delay for the first call, or with the interval otherwise.
// With interval 1.0 and 0.9 elapsed, a dt of 0.3 makes the timer due: since is 1.2 and 0.2 is
// carried over, so the next call is due 0.8 later.
bool Scheduler::Timer::advance(float dt, float& since) {
    elapsed += dt;
    if (useDelay) {
        if (elapsed + kTimerEpsilon < delay) return false;
        since = elapsed;
        elapsed -= delay;
        // The epsilon lets a timer fire slightly early, which can leave a tiny negative remainder.
        if (elapsed < 0) elapsed = 0;
        useDelay = false;
    } else {
        if (elapsed + kTimerEpsilon < interval) return false;
        since = elapsed;
        // With interval 1.0, an elapsed time of 2.5 leaves 1.5, still a whole interval or more, so
        // it is dropped and the missed call is not made up.
        elapsed -= interval;
        // A frame longer than the interval fires once, not in a burst.
        if (elapsed < 0 || elapsed >= interval) elapsed = 0;
    }
    // Counted before the callback runs, so finished() already includes the call about to be made.
    ++timesExecuted;
    return true;
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused) {
    if (!target) return;
    scheduleUpdate(target, [target](float dt) {
        // A node may remove itself from its parent in update(); keep it alive for the script call.
        RefPtr<Node> keep(target);
        target->update(dt);
        // The handler is read after update(), so one that update() sets or clears takes effect in
        // the same frame.
        if (target->getUpdateScriptHandler() && sUpdateScriptHook)
            sUpdateScriptHook(target, target->getUpdateScriptHandler(), dt);
    }, priority, paused);
}

// A target has at most one live per-frame entry. A second call for it changes nothing, not even
// the priority or the paused flag; unschedule first to change those.
void Scheduler::scheduleUpdate(Ref* target, std::function<void(float)> fn, int priority, bool paused) {
    if (!target) return;
    auto it = _updateIndex.find(target);
    if (it != _updateIndex.end()) {
        UpdateEntry& e = _updates[it->second];
        if (!e.removed) {
            // Already scheduled: keep it, as the engine always has.
            return;
        }
    }
    UpdateEntry e;
    e.target = target;
    e.fn = std::move(fn);
    e.priority = priority;
    e.paused = paused;
    e.order = _nextOrder++;
    if (_updating) {
        // Joins the list after this frame's walk; entries are appended, then sorted on compaction.
        if (it != _updateIndex.end()) _updateIndex.erase(it);
        // Appending keeps the existing positions, so the running walk and the index stay right;
        // inserting by priority would shift entries under the walk.
        _updates.push_back(std::move(e));
        _updateIndex[target] = _updates.size() - 1;
        _needsCompaction = true;
        return;
    }
    // The list is sorted here, because compact() sorts it after an update that appended to it. The
    // new entry has the highest order, so with priorities 0, 0, 5 a new 0 goes in at position 2.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority < b.priority || (a.priority == b.priority && a.order < b.order);
    });
    _updates.insert(pos, std::move(e));
    // The insert moved the later entries up by one, so the stored positions are rebuilt.
    _updateIndex.clear();
    for (size_t i = 0; i < _updates.size(); ++i)
        if (!_updates[i].removed) _updateIndex[_updates[i].target] = i;
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
    auto it = _updateIndex.find(target);
    if (it == _updateIndex.end()) return;
    // The entry stays in place until compaction, since erasing it would shift positions in use. It
    // leaves the index at once, so the target can be scheduled again within the same frame.
    _updates[it->second].removed = true;
    _updates[it->second].fn = nullptr;
    _updateIndex.erase(it);
    _needsCompaction = true;
    if (!_updating) compact();
}

// Here paused counts just for a new element; an existing one keeps its own state. The target must
// not be null when create is set.
Scheduler::TimerElement* Scheduler::timerElement(Ref* target, bool create, bool paused) {
    auto it = _timerIndex.find(target);
    if (it != _timerIndex.end()) return it->second;
    if (!create) return nullptr;
    auto e = std::make_unique<TimerElement>();
    e->target = target;
    target->retain();
    e->paused = paused;
    TimerElement* raw = e.get();
    _timers.push_back(std::move(e));
    // The raw pointer survives growth and compaction of _timers, because the vector moves the
    // unique_ptrs and not the elements they own.
    _timerIndex[target] = raw;
    return raw;
}

void Scheduler::addTimer(Ref* target, std::unique_ptr<Timer> t, bool paused) {
    TimerElement* e = timerElement(target, true, paused);
    e->timers.push_back(std::move(t));
}

// A selector already live on this target gets just the new interval; its repeat count, delay,
// elapsed time and paused state stay as they were.
void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                                 float delay, bool paused) {
    if (!selector || !target) {
        ENGINE_ASSERT(false, "Argument selector and target must be non-nil");
        return;
    }
    if (TimerElement* e = timerElement(target, false, paused)) {
        for (auto& t : e->timers)
            if (!t->removed && t->selector == selector) {
                log("Scheduler: selector already scheduled; interval %.4f becomes %.4f",
                    t->interval, interval);
                t->interval = interval;
                return;
            }
    }
    auto t = std::make_unique<Timer>();
    t->selector = selector;
    t->fn = [target, selector](float dt) { (target->*selector)(dt); };
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    // A delay of zero or less counts as none, so the first call then waits for one interval.
    t->useDelay = delay > 0;
    t->runForever = repeat == kRepeatForever;
    addTimer(target, std::move(t), paused);
}

// The element stays even if this was its last timer, so the target is not released from here;
// releaseIdleTargets() sees to that after an update.
void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    TimerElement* e = timerElement(target, false, false);
    if (!e) return;
    for (auto& t : e->timers)
        if (!t->removed && t->selector == selector) {
            t->removed = true;
            t->fn = nullptr;
            _needsCompaction = true;
        }
    if (!_updating) compact();
}

bool Scheduler::isScheduled(Ref* target, SEL_SCHEDULE selector) const {
    auto it = _timerIndex.find(target);
    if (it == _timerIndex.end()) return false;
    for (auto& t : it->second->timers)
        if (!t->removed && t->selector == selector) return true;
    return false;
}

// Keyed and selector timers share the target's element, and a null selector tells them apart.
// Scheduling a live key again changes just its interval and discards the new fn.
void Scheduler::schedule(std::function<void(float)> fn, Ref* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!fn || !target || key.empty()) {
        ENGINE_ASSERT(false, "Argument callback, target and key must be non-nil");
        return;
    }
    if (TimerElement* e = timerElement(target, false, paused)) {
        for (auto& t : e->timers)
            if (!t->removed && !t->selector && t->key == key) {
                t->interval = interval;
                return;
            }
    }
    auto t = std::make_unique<Timer>();
    t->fn = std::move(fn);
    t->key = key;
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    t->useDelay = delay > 0;
    t->runForever = repeat == kRepeatForever;
    addTimer(target, std::move(t), paused);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    TimerElement* e = timerElement(target, false, false);
    if (!e) return;
    for (auto& t : e->timers)
        if (!t->removed && !t->selector && t->key == key) {
            t->removed = true;
            // Frees what the callback captured without waiting for compaction. A call in progress
            // is unaffected, as update() runs a copy.
            t->fn = nullptr;
            _needsCompaction = true;
        }
    if (!_updating) compact();
}

bool Scheduler::isScheduled(Ref* target, const std::string& key) const {
    auto it = _timerIndex.find(target);
    if (it == _timerIndex.end()) return false;
    for (auto& t : it->second->timers)
        if (!t->removed && !t->selector && t->key == key) return true;
    return false;
}

// Ids count up from 1. An entry added from a callback goes to the end and waits for the next
// update.
unsigned int Scheduler::scheduleFunction(std::function<void(float)> fn, float interval, unsigned int repeat,
                                         float delay, bool paused) {
    FunctionEntry f;
    f.id = _nextFunctionId++;
    f.timer.fn = std::move(fn);
    f.timer.interval = interval;
    f.timer.repeat = repeat;
    f.timer.delay = delay;
    f.timer.useDelay = delay > 0;
    f.timer.runForever = repeat == kRepeatForever;
    f.paused = paused;
    _functions.push_back(std::move(f));
    return _functions.back().id;
}

void Scheduler::unscheduleFunction(unsigned int id) {
    for (auto& f : _functions)
        if (f.id == id && !f.removed) {
            f.removed = true;
            f.timer.fn = nullptr;
            _needsCompaction = true;
        }
    if (!_updating) compact();
}

void Scheduler::removeTimerElement(TimerElement* e) {
    if (e->removed) return;
    e->removed = true;
    // Leaves the index at once, so a timer scheduled for this target later in the same frame gets
    // a fresh element.
    _timerIndex.erase(e->target);
    for (auto& t : e->timers) {
        t->removed = true;
        t->fn = nullptr;
    }
    // Copied out because compact() may destroy e. The release comes last because it may destroy
    // the target.
    Ref* target = e->target;
    _needsCompaction = true;
    if (!_updating) compact();
    target->release();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target) return;
    if (TimerElement* e = timerElement(target, false, false)) removeTimerElement(e);
    unscheduleUpdateForTarget(target);
}

void Scheduler::unscheduleAll() {
    // Collected first, because each removal may compact _timers and shift it under a loop.
    std::vector<Ref*> targets;
    for (auto& e : _timers)
        if (!e->removed) targets.push_back(e->target);
    for (Ref* t : targets) unscheduleAllForTarget(t);
    std::vector<Ref*> updaters;
    // This pass leaves out per-frame entries at kPrioritySystem.
    for (auto& u : _updates)
        if (!u.removed && u.priority != kPrioritySystem) updaters.push_back(u.target);
    for (Ref* t : updaters) unscheduleUpdateForTarget(t);
    for (auto& f : _functions) {
        f.removed = true;
        f.timer.fn = nullptr;
    }
    _needsCompaction = true;
    if (!_updating) compact();
}

// Applies to what the target has scheduled now; if it has nothing, the pause is not remembered.
// Paused timers are not advanced, so they resume with the elapsed time they had.
void Scheduler::pauseTarget(Ref* target) {
    if (!target) return;
    if (TimerElement* e = timerElement(target, false, false)) e->paused = true;
    auto it = _updateIndex.find(target);
    if (it != _updateIndex.end()) _updates[it->second].paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (!target) return;
    if (TimerElement* e = timerElement(target, false, false)) e->paused = false;
    auto it = _updateIndex.find(target);
    if (it != _updateIndex.end()) _updates[it->second].paused = false;
}

// The timer element answers first, then the per-frame entry; a target with neither counts as not
// paused.
bool Scheduler::isTargetPaused(Ref* target) const {
    auto t = _timerIndex.find(target);
    if (t != _timerIndex.end()) return t->second->paused;
    auto u = _updateIndex.find(target);
    if (u != _updateIndex.end()) return _updates[u->second].paused;
    return false;
}

void Scheduler::compact() {
    if (!_needsCompaction || _updating) return;
    _needsCompaction = false;
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                   _updates.end());
    // Puts entries appended during an update into priority order. Erasing and sorting change
    // positions, so the index is rebuilt below; _timerIndex holds pointers and needs no rebuild.
    std::stable_sort(_updates.begin(), _updates.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority < b.priority || (a.priority == b.priority && a.order < b.order);
    });
    _updateIndex.clear();
    for (size_t i = 0; i < _updates.size(); ++i) _updateIndex[_updates[i].target] = i;
    for (auto& e : _timers)
        e->timers.erase(std::remove_if(e->timers.begin(), e->timers.end(),
                                       [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                        e->timers.end());
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                 [](const std::unique_ptr<TimerElement>& e) { return e->removed; }),
                  _timers.end());
    _functions.erase(std::remove_if(_functions.begin(), _functions.end(),
                                    [](const FunctionEntry& f) { return f.removed; }),
                     _functions.end());
    // Elements of targets with no timers left stay until the end of the frame
    // (releaseIdleTargets); a paused one stays longer: its paused state still
    // applies to timers scheduled later. They go with unscheduleAllForTarget.
}

void Scheduler::releaseIdleTargets() {
    // A target is retained for its timers. Once they are all gone it is let
    // go of, or an object that is no node (nothing cleans it up) would live as
    // long as the scheduler after a one-shot timer fired. Only between frames,
    // so nothing that unschedules its own timer is freed under its feet.
    std::vector<Ref*> idle;
    // For an empty list all_of is true, and an empty list is what compact() leaves once the last
    // timer is gone.
    for (auto& e : _timers)
        if (!e->removed && !e->paused &&
            std::all_of(e->timers.begin(), e->timers.end(), [](const std::unique_ptr<Timer>& t) { return t->removed; })) {
            e->removed = true;
            _timerIndex.erase(e->target);
            idle.push_back(e->target);
        }
    if (idle.empty()) return;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                 [](const std::unique_ptr<TimerElement>& e) { return e->removed; }),
                  _timers.end());
    // Last: a target freed here may schedule or unschedule from its destructor.
    for (Ref* target : idle) target->release();
}

void Scheduler::update(float dt) {
    if (_timeScale != 1.0f) dt *= _timeScale;
    // A counter, not a flag, so an update called from a callback does not compact the lists the
    // outer one is walking.
    ++_updating;

    // Per-frame updates. Entries scheduled during the walk are appended and wait for the next frame.
    size_t n = _updates.size();
    for (size_t i = 0; i < n && i < _updates.size(); ++i) {
        UpdateEntry& e = _updates[i];
        if (e.removed || e.paused || !e.fn) continue;
        auto fn = e.fn; // the entry may be removed while it runs
        fn(dt);
    }

    // Timed callbacks per target.
    size_t nt = _timers.size();
    for (size_t i = 0; i < nt && i < _timers.size(); ++i) {
        TimerElement* e = _timers[i].get();
        if (e->removed || e->paused) continue;
        Ref* target = e->target;
        // A callback may unschedule the target, which gives up the element's reference; this one
        // keeps the target alive until its timers have been walked.
        target->retain();
        // The size is read again on each pass, so a timer that a callback adds to this same target
        // is advanced in this walk too.
        for (size_t k = 0; k < e->timers.size(); ++k) {
            Timer* t = e->timers[k].get();
            if (t->removed) continue;
            float since = 0;
            if (!t->advance(dt, since)) continue;
            bool finished = t->finished();
            // Called on a copy: the callback may unschedule itself, which drops t->fn.
            auto fn = t->fn;
            if (fn) fn(since);
            // The timer is retired after its last call, so isScheduled() still answers true inside
            // that callback.
            if (finished && !t->removed) {
                t->removed = true;
                t->fn = nullptr;
                _needsCompaction = true;
            }
            if (e->removed) break;
        }
        target->release();
    }

    // Entries only move on compaction, which waits for the end of the update, so an
    // index still names the same entry after its callback ran.
    size_t nf = _functions.size();
    for (size_t i = 0; i < nf && i < _functions.size(); ++i) {
        FunctionEntry& f = _functions[i];
        if (f.removed || f.paused) continue;
        float since = 0;
        if (!f.timer.advance(dt, since)) continue;
        bool finished = f.timer.finished();
        auto fn = f.timer.fn; // the callback may add entries (moving the vector) or remove itself
        if (fn) fn(since);
        // Looked up by index again, since f dangles if the callback made the vector reallocate.
        if (finished && !_functions[i].removed) {
            _functions[i].removed = true;
            _functions[i].timer.fn = nullptr;
            _needsCompaction = true;
        }
    }

    // The order matters: compact() needs the count at zero, and the idle check expects flagged
    // timers to be gone.
    --_updating;
    compact();
    if (_updating == 0) releaseIdleTargets();
}

} // namespace engine
