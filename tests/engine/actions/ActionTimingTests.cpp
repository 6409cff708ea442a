/*
 * Pins down when actions finish and what a node looks like after each step. The tests start
 * actions on the fixture's node and advance the director's action manager with tick(), so an
 * expected position follows from the time stepped so far and the action's duration. The later
 * tests count calls to stop() through a DelayTime subclass, including stops made from callbacks
 * while the manager is in the middle of a step.
 */
#include "ActionTestSupport.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"
#include "engine/base/Assert.h"
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ActionTimingTest : public actions_test::ActionTest {};

TEST_F(ActionTimingTest, IntervalEndsWhenElapsedReachesDuration) {
    node->runAction(MoveBy::create(1, Point(100, 0)));
    // Three steps reach 0.75 of the one-second move, so x is 75 and the action still counts as
    // running; the fourth reaches 1 and removes it in the same step.
    tick(0.25f, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, FirstStepAlreadyCountsItsTime) {
    node->runAction(MoveBy::create(1, Point(100, 0)));
    // One step of 0.25 gives 25 straight away. A manager that used its first step only to start
    // the action would leave x at 0 here and finish one step late.
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
}

TEST_F(ActionTimingTest, ZeroDurationCompletesOnFirstStep) {
    node->runAction(MoveBy::create(0, Point(7, 0)));
    // Even a step of zero time must finish the action, so progress cannot be computed by dividing
    // elapsed time by the duration unguarded.
    tick(0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SequenceAndSpawnDurations) {
    struct Case {
        const char* name;
        FiniteTimeAction* action;
        float duration;
    } cases[] = {
        {"sequence adds", Sequence::createWithTwoActions(MoveBy::create(1, Point()), DelayTime::create(0.5f)), 1.5f},
        {"sequence of three", Sequence::create({DelayTime::create(0.25f), Show::create(), FadeIn::create(2)}), 2.25f},
        {"single-action sequence", Sequence::create({DelayTime::create(0.75f)}), 0.75f},
        {"spawn takes the longest", Spawn::createWithTwoActions(MoveBy::create(1, Point()), FadeOut::create(2)), 2},
        {"spawn of three", Spawn::create({DelayTime::create(0.5f), DelayTime::create(3), Hide::create()}), 3},
        {"repeat multiplies", Repeat::create(Sequence::create({DelayTime::create(0.5f), Hide::create()}), 3), 1.5f},
        {"reverse time keeps it", ReverseTime::create(MoveBy::create(1.25f, Point())), 1.25f},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(c.action) << c.name;
        // Instants add nothing, so the sequence of three is 0.25 + 0 + 2 = 2.25, and the repeated
        // one is (0.5 + 0) * 3 = 1.5.
        EXPECT_FLOAT_EQ(c.action->getDuration(), c.duration) << c.name;
    }
}

TEST_F(ActionTimingTest, SequenceRunsPartsInOrderAndCallsOnce) {
    std::vector<std::string> log;
    node->runAction(Sequence::create({
        CallFunc::create([&] { log.push_back("start x=" + std::to_string(int(node->getPositionX()))); }),
        MoveBy::create(1, Point(100, 0)),
        CallFunc::create([&] { log.push_back("middle x=" + std::to_string(int(node->getPositionX()))); }),
        MoveBy::create(1, Point(0, 50)),
        CallFunc::create([&] { log.push_back("end y=" + std::to_string(int(node->getPositionY()))); }),
    }));
    tick(0.25f, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"start x=0"}));
    // The instant after the move fires in the step where the move ends.
    tick(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"start x=0", "middle x=100"}));
    tick(0.25f, 3);
    EXPECT_EQ(log.size(), 2u);
    tick(0.25f);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "end y=50");
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SpawnRunsTogether) {
    node->runAction(Spawn::createWithTwoActions(MoveBy::create(1, Point(100, 0)), MoveBy::create(0.5f, Point(0, 10))));
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_FLOAT_EQ(node->getPositionY(), 10);
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatThreeEndsAfterExactlyThreeDurations) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::createWithTwoActions(MoveBy::create(1, Point(10, 0)), CallFunc::create([&] { ++calls; })), 3));
    // Eleven steps are 2.75 seconds: two full rounds give 20, and 0.75 of the third adds 7.5.
    tick(0.25f, 11);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 27.5f);
    tick(0.25f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionTimingTest, RepeatedInstantRunsAllItsTimes) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    // Zero-length rounds take no time, so all four fit in one step instead of one per step.
    tick(0.25f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatForeverCarriesTheOvershoot) {
    node->runAction(RepeatForever::create(MoveBy::create(1, Point(8, 0))));
    tick(0.75f, 2); // 1.5 rounds
    // The second step passes the end of round one by 0.5, and that remainder goes into round two:
    // 8 + 4 = 12. Dropping it would leave x at 8.
    EXPECT_FLOAT_EQ(node->getPositionX(), 12);
    tick(0.75f, 2); // 3 rounds
    EXPECT_FLOAT_EQ(node->getPositionX(), 24);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, SpeedTwoHalvesTheTime) {
    node->runAction(Speed::create(MoveBy::create(1, Point(100, 0)), 2));
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, PausedNodeDoesNotAdvance) {
    node->runAction(MoveBy::create(1, Point(100, 0)));
    tick(0.25f);
    node->pauseSchedulerAndActions();
    // Two seconds pass while paused, twice the move's length; none of it may be made up after
    // resuming, so the next step goes from 25 to 50.
    tick(0.25f, 8);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    node->resumeSchedulerAndActions();
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionTimingTest, ActionOnNodeNotInSceneWaitsForEnter) {
    RefPtr<Node> outside(Node::create());
    // The node has not been entered, so its action is held but gets no time: the first 0.5 is
    // lost, not saved up for onEnter().
    outside->runAction(MoveBy::create(1, Point(100, 0)));
    tick(0.5f);
    EXPECT_FLOAT_EQ(outside->getPositionX(), 0);
    outside->onEnter();
    tick(0.5f);
    EXPECT_FLOAT_EQ(outside->getPositionX(), 50);
    // The fixture tears down its own node only, so this one has to leave and drop its actions
    // before the reference goes away.
    outside->onExit();
    outside->cleanup();
    EXPECT_EQ(outside->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, MovesStackWithOtherPositionChanges) {
    node->runAction(MoveBy::create(1, Point(100, 0)));
    node->runAction(MoveBy::create(1, Point(0, 40)));
    tick(0.5f);
    // Halfway, x is 50 and is pushed to 1050; the remaining half adds 50. A move that wrote its
    // position from a remembered start would wipe out the 1000.
    node->setPosition(node->getPositionX() + 1000, node->getPositionY());
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 40);
}

TEST_F(ActionTimingTest, TagsFindAndStopActions) {
    Action* a = node->runAction(MoveBy::create(1, Point(100, 0)));
    a->setTag(7);
    node->runAction(DelayTime::create(5));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(8); // unknown: nothing happens
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ActionStoppingItselfFromACallback) {
    Action* seq = nullptr;
    int after = 0;
    // seq is captured by reference because it is assigned only after the sequence has been built;
    // the callback reads it on the first tick.
    seq = node->runAction(Sequence::create({CallFunc::create([&] { node->stopAction(seq); }),
                                            CallFunc::create([&] { ++after; }), DelayTime::create(1)}));
    tick(0.25f, 4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // The step that was under way finishes its instants.
    EXPECT_EQ(after, 1);
}

TEST_F(ActionTimingTest, BadInputDoesNothing) {
    int before = assertFailureCount();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(nullptr, DelayTime::create(1)), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(DelayTime::create(1), nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 2), nullptr);
    EXPECT_EQ(ReverseTime::create(nullptr), nullptr);
    manager()->addAction(DelayTime::create(1), nullptr, false);
    EXPECT_GT(assertFailureCount(), before);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, BlinkTogglesAndRestoresVisibility) {
    node->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        // Two blinks in one second take 0.5 each. The samples at 0.25 and 0.75 are still hidden,
        // and the one at 0.5 already belongs to the second blink, so it is hidden too.
        tick(0.125f);
        seen.push_back(node->isVisible());
    }
    // Each blink is hidden for its first half and shown for its second; the
    // last step restores the original visibility.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, false, true, true}));
    node->setVisible(false);
    node->runAction(Blink::create(0.5f, 3));
    tick(0.125f, 4);
    EXPECT_FALSE(node->isVisible());
}

} // namespace

namespace {

// Counts its stops; optionally runs something from inside stop().
class StopCounter : public DelayTime {
public:
    // stops is borrowed and must outlive the action, since stop() writes through it.
    static StopCounter* create(float d, int* stops, std::function<void()> onStop = nullptr) {
        auto* a = new StopCounter();
        a->initWithDuration(d);
        a->_stops = stops;
        a->_onStop = std::move(onStop);
        return autoreleased(a);
    }
    // The base stop runs before the hook, so a hook that stops or starts actions on the target
    // finds this one's own stop already done.
    void stop() override {
        ++*_stops;
        DelayTime::stop();
        if (_onStop) _onStop();
    }

private:
    int* _stops = nullptr;
    std::function<void()> _onStop;
};

} // namespace

TEST_F(ActionTimingTest, EveryActionLeavesThroughStopExactlyOnce) {
    int finished = 0, byTag = 0, byAll = 0, itself = 0;
    node->runAction(StopCounter::create(0.5f, &finished));
    node->runAction(StopCounter::create(5, &byTag))->setTag(3);
    Action* self = nullptr;
    self = node->runAction(Sequence::create({CallFunc::create([&] { node->stopAction(self); }),
                                             StopCounter::create(5, &itself)}));
    tick(0.25f);
    EXPECT_EQ(itself, 1); // the sequence stopped its running part once its step returned
    node->stopActionByTag(3);
    EXPECT_EQ(byTag, 1);
    // The 0.5-second action ends in the first of these two steps; the second would expose another
    // stop.
    tick(0.25f, 2);
    EXPECT_EQ(finished, 1);
    node->runAction(StopCounter::create(5, &byAll));
    node->stopAllActions();
    tick(0.25f);
    // With three counts already at one, stopAllActions() has to add exactly one for byAll; a late
    // second stop would push the total past 4.
    EXPECT_EQ(finished + byTag + byAll + itself, 4);
}

TEST_F(ActionTimingTest, AStopThatReplacesTheTargetsActionsIsSound) {
    // A finishing action whose stop cancels everything on its target and starts
    // a new action there: no second stop, and the new action runs.
    int first = 0, second = 0, next = 0;
    // The hook runs inside the manager's step, while the finishing action is on its way out. It
    // cancels the five-second action too, so second reaches one long before that action's time is
    // up.
    node->runAction(StopCounter::create(0.25f, &first, [&] {
        node->stopAllActions();
        node->runAction(StopCounter::create(0.5f, &next));
    }));
    node->runAction(StopCounter::create(5, &second));
    tick(0.25f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    tick(0.25f, 2);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ADestroyedManagerStopsNothing) {
    int stops = 0;
    {
        RefPtr<ActionManager> own(autoreleased(new ActionManager()));
        own->addAction(StopCounter::create(5, &stops), node.get(), false);
        own->update(0.25f);
    }
    EXPECT_EQ(stops, 0);
}
