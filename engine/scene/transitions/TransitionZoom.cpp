/*
 * Builds the transitions that scale the scenes, combined with spinning, hopping or shifted
 * anchors. Each runTransition first sets the starting scales and anchors, then gives both scenes
 * actions that are timed against each other, and calls finish from the one that ends the
 * animation. The changed scales, positions and anchors need no undoing here, since finish resets
 * them on both scenes.
 */
#include "engine/scene/transitions/TransitionZoom.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"
#include "engine/scene/Director.h"

namespace engine {

template <class T>
static T* makeTransition(float duration, Scene* scene) {
    auto* t = new T();
    if (t->initWithDuration(duration, scene)) return autoreleased(t);
    delete t;
    return nullptr;
}

TransitionRotoZoom* TransitionRotoZoom::create(float d, Scene* s) { return makeTransition<TransitionRotoZoom>(d, s); }
TransitionJumpZoom* TransitionJumpZoom::create(float d, Scene* s) { return makeTransition<TransitionJumpZoom>(d, s); }
TransitionShrinkGrow* TransitionShrinkGrow::create(float d, Scene* s) {
    return makeTransition<TransitionShrinkGrow>(d, s);
}

void TransitionRotoZoom::runTransition() {
    // Tiny but not zero: the reversed ScaleBy multiplies by 1000, which brings 0.001 back to 1,
    // while a zero scale would stay zero.
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    _inScene->setAnchorPoint(Point(0.5f, 0.5f));
    _outScene->setAnchorPoint(Point(0.5f, 0.5f));
    // Shrink and spin for one half, then wait for the other. Reversed, the wait comes first, so in
    // a 2 second transition the outgoing scene is gone after 1 second and the incoming one grows
    // during the next.
    ActionInterval* rotozoom = Sequence::createWithTwoActions(
        Spawn::createWithTwoActions(ScaleBy::create(_duration / 2, 0.001f), RotateBy::create(_duration / 2, 360 * 2)),
        DelayTime::create(_duration / 2));
    _outScene->runAction(rotozoom);
    _inScene->runAction(Sequence::createWithTwoActions(
        rotozoom->reverse(), CallFunc::create(this, callfunc_selector(TransitionScene::finish))));
}

void TransitionJumpZoom::runTransition() {
    Size s = Director::getInstance()->getWinSize();
    _inScene->setScale(0.5f);
    _inScene->setPosition(Point(s.width, 0));
    _inScene->setAnchorPoint(Point(0.5f, 0.5f));
    _outScene->setAnchorPoint(Point(0.5f, 0.5f));
    // Makes a new action per call, as both scenes need one. For a width of 960 it goes 960 to the
    // left in two hops, 240 high.
    auto jump = [&] { return JumpBy::create(_duration / 4, Point(-s.width, 0), s.width / 4, 2); };
    ActionInterval* jumpZoomOut = Sequence::createWithTwoActions(ScaleTo::create(_duration / 4, 0.5f), jump());
    ActionInterval* jumpZoomIn = Sequence::createWithTwoActions(jump(), ScaleTo::create(_duration / 4, 1.0f));
    _outScene->runAction(jumpZoomOut);
    // The four quarters follow one another: the outgoing scene shrinks, then hops off; the
    // incoming one waits through both, hops from x = width to 0, then grows to full size.
    _inScene->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
        DelayTime::create(_duration / 2), jumpZoomIn,
        CallFunc::create(this, callfunc_selector(TransitionScene::finish))}));
}

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* a) { return EaseOut::create(a, 2.0f); }

void TransitionShrinkGrow::runTransition() {
    _inScene->setScale(0.001f);
    _outScene->setScale(1.0f);
    // The anchors lie a third of the width in from opposite sides, so the scenes scale around
    // different points. The float divisor matters: 2 / 3 in integers would be 0.
    _inScene->setAnchorPoint(Point(2 / 3.0f, 0.5f));
    _outScene->setAnchorPoint(Point(1 / 3.0f, 0.5f));
    _inScene->runAction(easeActionWithAction(ScaleTo::create(_duration, 1.0f)));
    _outScene->runAction(Sequence::createWithTwoActions(
        easeActionWithAction(ScaleTo::create(_duration, 0.01f)),
        CallFunc::create(this, callfunc_selector(TransitionScene::finish))));
}

} // namespace engine
