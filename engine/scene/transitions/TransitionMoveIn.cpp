/*
 * Builds the transitions in which a scene enters by sliding along one axis. Each create goes
 * through makeTransition; once the transition has entered, runTransition places the scenes with
 * initScenes, runs an eased move and ends in finish. The move-in kinds animate the incoming scene
 * alone, the slide-in kinds shift both scenes by the same distance. Positions must be set before
 * the actions start, since the moves begin from them.
 */
#include "engine/scene/transitions/TransitionMoveIn.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"
#include "engine/scene/Director.h"

namespace engine {

// The caller gets an autoreleased object. When initWithDuration refuses the scene (null, or
// already the running one), the half-made transition is deleted and the result is null.
template <class T>
static T* makeTransition(float duration, Scene* scene) {
    auto* t = new T();
    if (t->initWithDuration(duration, scene)) return autoreleased(t);
    delete t;
    return nullptr;
}

static Size winSize() { return Director::getInstance()->getWinSize(); }

// ------------------------------------------------------------------ move in

TransitionMoveInL* TransitionMoveInL::create(float d, Scene* s) { return makeTransition<TransitionMoveInL>(d, s); }
TransitionMoveInR* TransitionMoveInR::create(float d, Scene* s) { return makeTransition<TransitionMoveInR>(d, s); }
TransitionMoveInT* TransitionMoveInT::create(float d, Scene* s) { return makeTransition<TransitionMoveInT>(d, s); }
TransitionMoveInB* TransitionMoveInB::create(float d, Scene* s) { return makeTransition<TransitionMoveInB>(d, s); }

// The target is absolute, so one action serves all four directions: wherever initScenes put the
// scene, it ends at the origin.
ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Point(0, 0)); }
ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* a) { return EaseOut::create(a, 2.0f); }

void TransitionMoveInL::runTransition() {
    initScenes();
    _inScene->runAction(Sequence::createWithTwoActions(
        easeActionWithAction(action()), CallFunc::create(this, callfunc_selector(TransitionScene::finish))));
}

void TransitionMoveInL::initScenes() { _inScene->setPosition(Point(-winSize().width, 0)); }
void TransitionMoveInR::initScenes() { _inScene->setPosition(Point(winSize().width, 0)); }
void TransitionMoveInT::initScenes() { _inScene->setPosition(Point(0, winSize().height)); }
void TransitionMoveInB::initScenes() { _inScene->setPosition(Point(0, -winSize().height)); }

// ------------------------------------------------------------------ slide in

// Half a point short of the edge, so the two scenes never show a seam.
static const float kAdjustFactor = 0.5f;

TransitionSlideInL* TransitionSlideInL::create(float d, Scene* s) { return makeTransition<TransitionSlideInL>(d, s); }
TransitionSlideInR* TransitionSlideInR::create(float d, Scene* s) { return makeTransition<TransitionSlideInR>(d, s); }
TransitionSlideInB* TransitionSlideInB::create(float d, Scene* s) { return makeTransition<TransitionSlideInB>(d, s); }
TransitionSlideInT* TransitionSlideInT::create(float d, Scene* s) { return makeTransition<TransitionSlideInT>(d, s); }

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* a) { return EaseOut::create(a, 2.0f); }

void TransitionSlideInL::runTransition() {
    initScenes();
    // Two separate actions, because each one is bound to a single target. They last equally long,
    // so it is enough for the outgoing scene's sequence to call finish.
    ActionInterval* in = easeActionWithAction(action());
    ActionInterval* out = easeActionWithAction(action());
    _inScene->runAction(in);
    _outScene->runAction(
        Sequence::createWithTwoActions(out, CallFunc::create(this, callfunc_selector(TransitionScene::finish))));
}

ActionInterval* TransitionSlideInL::action() {
    // With a width of 960 the step is 959.5: the incoming scene goes from -959.5 to 0 and the
    // outgoing one from 0 to 959.5, until finish puts it back at 0.
    return MoveBy::create(_duration, Point(winSize().width - kAdjustFactor, 0));
}
ActionInterval* TransitionSlideInR::action() {
    return MoveBy::create(_duration, Point(-(winSize().width - kAdjustFactor), 0));
}
ActionInterval* TransitionSlideInB::action() {
    return MoveBy::create(_duration, Point(0, winSize().height - kAdjustFactor));
}
ActionInterval* TransitionSlideInT::action() {
    return MoveBy::create(_duration, Point(0, -(winSize().height - kAdjustFactor)));
}

// Has to mirror action() of the same class: start plus step must give zero, or the incoming scene
// would jump when finish resets its position.
void TransitionSlideInL::initScenes() { _inScene->setPosition(Point(-(winSize().width - kAdjustFactor), 0)); }
void TransitionSlideInR::initScenes() { _inScene->setPosition(Point(winSize().width - kAdjustFactor, 0)); }
void TransitionSlideInB::initScenes() { _inScene->setPosition(Point(0, -(winSize().height - kAdjustFactor))); }
void TransitionSlideInT::initScenes() { _inScene->setPosition(Point(0, winSize().height - kAdjustFactor)); }

} // namespace engine
