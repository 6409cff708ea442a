/*
 * Keeps one Element per node that has actions and advances them all from update(). Actions are
 * found through _index and stepped in _elements order; each Element retains its node until
 * deleteElement() lets go of it. Steps and stop hooks may call back into add and remove, so while
 * _updating is above zero elements are only flagged as removed, and purgeRemoved() frees them once
 * the count is back at zero. An action removed in the middle of its own step is kept alive by an
 * extra retain, which update() gives back after stopping it.
 */
#include "engine/actions/ActionManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

// Nothing is stopped at teardown: stop hooks may call back into scripts and
// services that are already gone.
ActionManager::~ActionManager() {
    _tearingDown = true;
    // Needed even though no stop runs: an Element holds its target by a plain retain, which
    // deleteElement() has to give back.
    removeAllActions();
}

ActionManager::Element* ActionManager::find(Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

// The paused argument counts only when this call creates the element; a node that already has one
// keeps its current state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENGINE_ASSERT(false, "action and target must be non-nil");
        return;
    }
    Element* e = find(target);
    if (!e) {
        auto owned = std::make_unique<Element>();
        e = owned.get();
        e->target = target;
        e->paused = paused;
        target->retain();
        _elements.push_back(std::move(owned));
        _index[target] = e;
    }
    for (auto& a : e->actions)
        if (a.get() == action) {
            ENGINE_ASSERT(false, "action already running");
            return;
        }
    // Listed before it starts, so a start that looks up the target's actions already finds this
    // one.
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Collected first because removals change _elements during the walk. The pointers serve only
    // as lookup keys, so a target whose element has gone by then is just not found.
    std::vector<Node*> targets;
    for (auto& e : _elements)
        if (!e->removed) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    Element* e = find(target);
    if (!e) return;
    bool runningNow = e->currentAction &&
                      std::any_of(e->actions.begin(), e->actions.end(),
                                  [&](const RefPtr<Action>& a) { return a.get() == e->currentAction; });
    if (runningNow && !e->currentActionSalvaged) {
        e->currentAction->retain();
        e->currentActionSalvaged = true;
    }
    // Swapped out so that stop hooks see an empty list, and whatever they add lands in the new one
    // and survives this call.
    std::vector<RefPtr<Action>> old;
    old.swap(e->actions);
    // A cancelled action is stopped like a finished one. The one stepping right
    // now is stopped by update() once its step has returned.
    ++_updating;
    // The raised count keeps a nested removal from freeing e, which is read again after the loop.
    for (auto& a : old)
        if (!(runningNow && a.get() == e->currentAction)) stopRemoved(a.get());
    --_updating;
    if (!e->removed && e->actions.empty()) {
        // update() still uses this element after the step returns, so it is only flagged here and
        // dropped at the end of its turn if it is still empty.
        if (_currentTarget == e) _currentTargetSalvaged = true;
        else deleteElement(e);
    }
    purgeRemoved();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i].get() == action) {
            removeActionAtIndex(int(i), e);
            return;
        }
}

// Removes the first match only; further actions with the same tag stay.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i]->getTag() == tag && e->actions[i]->getOriginalTarget() == target) {
            removeActionAtIndex(int(i), e);
            return;
        }
}

// Gives the earliest added match, without a retain for the caller.
Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Element* e = find(target);
    return e ? unsigned(e->actions.size()) : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // update() reads the flag once per element, so a pause set during a step holds from the next
    // pass on.
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::removeActionAtIndex(int index, Element* e) {
    // This reference keeps the action alive past the erase, for the stop below.
    RefPtr<Action> a = e->actions[size_t(index)];
    bool current = a.get() == e->currentAction;
    if (current && !e->currentActionSalvaged) {
        e->currentAction->retain();
        e->currentActionSalvaged = true;
    }
    e->actions.erase(e->actions.begin() + index);
    // Keeps the loop in update() from skipping an action. With A, B, C and B stepping at index 1,
    // removing A makes the index 0, and the loop's increment then lands on C, now at 1.
    if (e->actionIndex >= index) e->actionIndex--;
    // Stopped while the element still holds its target; the stop may add or
    // remove actions, so the element is looked at again afterwards.
    if (!current) {
        ++_updating;
        stopRemoved(a.get());
        --_updating;
    }
    if (!e->removed && e->actions.empty()) {
        if (_currentTarget == e) _currentTargetSalvaged = true;
        else deleteElement(e);
    }
    purgeRemoved();
}

void ActionManager::stopRemoved(Action* action) {
    if (!_tearingDown && action->getTarget()) action->stop();
}

void ActionManager::purgeRemoved() {
    if (_updating == 0)
        _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                       [](const std::unique_ptr<Element>& p) { return p->removed; }),
                        _elements.end());
}

void ActionManager::deleteElement(Element* e) {
    if (e->removed) return;
    e->removed = true;
    // Unlisted at once, even if the element itself lingers until the purge, so a later addAction()
    // for this node builds a fresh element with its own retain.
    _index.erase(e->target);
    // Copied out because e may be freed just below; the release comes last since it may destroy
    // the node.
    Node* target = e->target;
    if (_updating == 0) {
        auto it = std::find_if(_elements.begin(), _elements.end(),
                               [e](const std::unique_ptr<Element>& p) { return p.get() == e; });
        if (it != _elements.end()) _elements.erase(it);
    }
    target->release();
}

void ActionManager::update(float dt) {
    ++_updating;
    // Walked by index with the size read each round, because a step may append elements and move
    // the vector's storage. The Element itself stays put on the heap. A target added during the
    // pass gets its first step in the same pass.
    for (size_t i = 0; i < _elements.size(); ++i) {
        Element* e = _elements[i].get();
        if (e->removed) continue;
        _currentTarget = e;
        _currentTargetSalvaged = false;
        if (!e->paused) {
            for (e->actionIndex = 0; e->actionIndex < int(e->actions.size()); ++e->actionIndex) {
                e->currentAction = e->actions[size_t(e->actionIndex)].get();
                if (!e->currentAction) continue;
                e->currentActionSalvaged = false;
                e->currentAction->step(dt);
                if (e->currentActionSalvaged) {
                    // Removed while stepping; we kept it alive until now.
                    Action* removed = e->currentAction;
                    e->currentAction = nullptr;
                    stopRemoved(removed);
                    removed->release();
                } else if (e->currentAction->isDone()) {
                    // Out of the list before its stop runs, so a stop that
                    // starts or cancels actions on the target finds it gone.
                    RefPtr<Action> done(e->currentAction);
                    e->currentAction = nullptr;
                    for (size_t k = 0; k < e->actions.size(); ++k)
                        if (e->actions[k].get() == done.get()) {
                            e->actions.erase(e->actions.begin() + long(k));
                            if (e->actionIndex >= int(k)) e->actionIndex--;
                            break;
                        }
                    stopRemoved(done.get());
                    // Checked after the stop, so an action that the stop has added keeps the
                    // element alive.
                    if (e->actions.empty() && !e->removed) _currentTargetSalvaged = true;
                }
                e->currentAction = nullptr;
                if (e->removed) break;
            }
        }
        if (_currentTargetSalvaged && e->actions.empty() && !e->removed) deleteElement(e);
    }
    _currentTarget = nullptr;
    --_updating;
    purgeRemoved();
}

} // namespace engine
