/*
 * Builds the transitions that cut a scene into tiles, columns or rows. The turn-off and fade kinds
 * run a grid action on the outgoing scene, which is drawn on top, so that the incoming one appears
 * through the gaps. The split kinds run theirs on the transition itself and swap the visible scene
 * halfway. In each case the sequence is effect, finish, StopGrid.
 */
#include "engine/scene/transitions/TransitionTiles.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTiledGrid.h"
#include "engine/scene/Director.h"

namespace engine {

template <class T>
static T* makeTransition(float duration, Scene* scene) {
    auto* t = new T();
    if (t->initWithDuration(duration, scene)) return autoreleased(t);
    delete t;
    return nullptr;
}

// About twelve tiles on the short side, square-ish whatever the aspect.
static Size tileGridSize() {
    // The height is cut into 12 and the width in proportion, rounded down: 960 by 640 has an
    // aspect of 1.5 and gives 18 by 12 tiles, 480 by 960 gives 6 by 12. A zero height counts as
    // aspect 1, which avoids the division.
    Size s = Director::getInstance()->getWinSize();
    float aspect = s.height > 0 ? s.width / s.height : 1;
    return Size(float(int(12 * aspect)), 12);
}

TransitionTurnOffTiles* TransitionTurnOffTiles::create(float d, Scene* s) {
    return makeTransition<TransitionTurnOffTiles>(d, s);
}

void TransitionTurnOffTiles::runTransition() {
    ActionInterval* toff = TurnOffTiles::create(_duration, tileGridSize());
    // finish only schedules the switch, so StopGrid can still follow it in the sequence and take
    // the grid off the outgoing scene.
    _outScene->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
        easeActionWithAction(toff), CallFunc::create(this, callfunc_selector(TransitionScene::finish)),
        StopGrid::create()}));
}

TransitionSplitCols* TransitionSplitCols::create(float d, Scene* s) { return makeTransition<TransitionSplitCols>(d, s); }
TransitionSplitRows* TransitionSplitRows::create(float d, Scene* s) { return makeTransition<TransitionSplitRows>(d, s); }

// Half the duration, because runTransition plays the split twice, forwards and reversed: a 2
// second transition splits for 1 second and closes again for 1 second.
ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2.0f, 3); }
ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2.0f, 3); }
ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* a) { return EaseInOut::create(a, 3.0f); }

void TransitionSplitCols::runTransition() {
    // The grid sits on the transition itself, so it cuts up whichever scene shows.
    _inScene->setVisible(false);
    ActionInterval* split = action();
    // The scenes are swapped between the two halves, when the pieces of the outgoing scene have
    // moved away; the reversed split then brings the incoming scene's pieces together.
    ActionInterval* seq = Sequence::create(std::vector<FiniteTimeAction*>{
        split, CallFunc::create(this, callfunc_selector(TransitionScene::hideOutShowIn)), split->reverse()});
    // The ease wraps the whole sequence and not each half, so both halves share one speed curve.
    runAction(Sequence::create(std::vector<FiniteTimeAction*>{
        easeActionWithAction(seq), CallFunc::create(this, callfunc_selector(TransitionScene::finish)),
        StopGrid::create()}));
}

TransitionFadeTR* TransitionFadeTR::create(float d, Scene* s) { return makeTransition<TransitionFadeTR>(d, s); }
TransitionFadeBL* TransitionFadeBL::create(float d, Scene* s) { return makeTransition<TransitionFadeBL>(d, s); }
TransitionFadeUp* TransitionFadeUp::create(float d, Scene* s) { return makeTransition<TransitionFadeUp>(d, s); }
TransitionFadeDown* TransitionFadeDown::create(float d, Scene* s) { return makeTransition<TransitionFadeDown>(d, s); }

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

void TransitionFadeTR::runTransition() {
    // The other fade directions inherit this method and differ only in the tile action that
    // actionWithSize returns.
    ActionInterval* a = actionWithSize(tileGridSize());
    _outScene->runAction(Sequence::create(std::vector<FiniteTimeAction*>{
        easeActionWithAction(a), CallFunc::create(this, callfunc_selector(TransitionScene::finish)),
        StopGrid::create()}));
}

} // namespace engine
