/*
 * Checks the director's scheduler: timers, per-frame updates, priorities, pausing, time scale and
 * how long targets are retained. Tests of timing and order call the scheduler directly through
 * run(), which gives exact frame numbers and time steps; tests that depend on scenes or on the
 * director's own delta time go through step(). Counter nodes record what they receive and read the
 * frame number from the fixture through a pointer. The scheduler belongs to the director, so a
 * timer left repeating would go on running in later updates.
 */
#include "GLFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include <cmath>

using namespace engine;
using namespace testing_support;

namespace {
struct Counter : Node {
    std::vector<float> ticks;   // dt handed to each call
    std::vector<int> frames;    // frame number of each call
    int updates = 0;
    // Must be set before the first tick(), which reads through it; make() points it at the
    // fixture's frame.
    int* frameClock = nullptr;
    void tick(float dt) {
        ticks.push_back(dt);
        frames.push_back(*frameClock);
    }
    // Counts calls made through scheduleUpdate(), apart from tick(), which tests schedule as a
    // timer.
    void update(float) override { ++updates; }
};
} // namespace

class SchedulerTest : public GLTest {
protected:
    int frame = 0;
    Scheduler* s() { return Director::getInstance()->getScheduler(); }
    // The node is autoreleased, so callers don't release it; a test that needs it after its
    // schedule or parent is gone has to hold it in a RefPtr.
    Counter* make() {
        auto* c = new Counter();
        c->frameClock = &frame;
        c->autorelease();
        return c;
    }
    // Drives the scheduler directly: frame f advances dt.
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the update, so calls made in the first update record frame 1.
            ++frame;
            s()->update(dt);
        }
    }
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the calls after the first one, so 2 means three calls and 0 means one.
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> expectedFrames;
};

TEST_F(SchedulerTest, IntervalsRepeatAndDelay) {
    // With steps of 0.25 s an interval of 0.5 fires at frames 2, 4 and 6. A delay replaces the
    // first interval rather than adding to it: 1.0 s is reached at frame 4, and the interval then
    // gives 6 and 8.
    const TimerCase cases[] = {
        {"every frame", 0, kRepeatForever, 0, 0.25f, 3, {1, 2, 3}},
        {"interval 0.5", 0.5f, kRepeatForever, 0, 0.25f, 6, {2, 4, 6}},
        {"repeat 2 fires three times", 0.5f, 2, 0, 0.25f, 12, {2, 4, 6}},
        {"delay then interval", 0.5f, kRepeatForever, 1.0f, 0.25f, 8, {4, 6, 8}},
        {"once after delay", 0, 0, 0.75f, 0.25f, 8, {3}},
        // sixty steps of 1/60 s add up to one second despite float drift
        {"interval 1 at 60 fps", 1.0f, kRepeatForever, 0, 1.0f / 60, 121, {60, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected frames count from 1 in each case.
        frame = 0;
        Counter* n = make();
        s()->scheduleSelector(schedule_selector(Counter::tick), n, c.interval, c.repeat, c.delay, false);
        run(c.frames, c.dt);
        EXPECT_EQ(n->frames, c.expectedFrames);
        // A repeating timer would otherwise stay scheduled and run on through the following cases.
        s()->unscheduleAllForTarget(n);
    }
}

TEST_F(SchedulerTest, CallbackReceivesTimeSinceItsLastCall) {
    Counter* n = make();
    s()->scheduleSelector(schedule_selector(Counter::tick), n, 0.5f, kRepeatForever, 0, false);
    run(4, 0.25f);
    // An assertion rather than an expectation, because the lines below index both entries.
    ASSERT_EQ(n->ticks.size(), 2u);
    // The callback gets the 0.5 s gathered since its last call, not the 0.25 s of the current
    // frame.
    EXPECT_FLOAT_EQ(n->ticks[0], 0.5f);
    EXPECT_FLOAT_EQ(n->ticks[1], 0.5f);
    s()->unscheduleAllForTarget(n);
}

TEST_F(SchedulerTest, TimeScaleStretchesTime) {
    Counter* n = make();
    s()->scheduleSelector(schedule_selector(Counter::tick), n, 0.5f, kRepeatForever, 0, false);
    s()->setTimeScale(0.5f);
    run(4, 0.25f); // 0.5 s of scaled time
    EXPECT_EQ(n->frames, (std::vector<int>{4}));
    s()->setTimeScale(2.0f);
    // One frame now counts as 0.25 * 2 = 0.5 s, a whole interval, so the timer fires at frame 5.
    run(1, 0.25f);
    EXPECT_EQ(n->frames, (std::vector<int>{4, 5}));
    s()->setTimeScale(1.0f);
    s()->unscheduleAllForTarget(n);
}

TEST_F(SchedulerTest, PausedTargetsAndPriorityOrder) {
    std::vector<int> order;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    s()->scheduleUpdate(a, [&](float) { order.push_back(1); }, 5, false);
    s()->scheduleUpdate(b, [&](float) { order.push_back(2); }, -5, false);
    s()->scheduleUpdate(c, [&](float) { order.push_back(3); }, 5, false);
    run(1, 0.1f);
    // Lower priorities run first, so b at -5 leads; a and c share priority 5 and keep the order in
    // which they were scheduled.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    order.clear();
    s()->pauseTarget(a);
    run(1, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    s()->resumeTarget(a);
    order.clear();
    run(1, 0.1f);
    // After resuming, a is back in its old place before c, so pausing must not move it in the
    // list.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
    // The callbacks hold a reference to the local order, so they must be gone before this function
    // returns.
    for (Node* n : {a, b, c}) s()->unscheduleAllForTarget(n);
}

TEST_F(SchedulerTest, UnschedulingDuringUpdateIsSafe) {
    Node* a = Node::create();
    Node* b = Node::create();
    int bCalls = 0;
    // Priority 0 runs before 1, so b is removed in the very frame in which it was due, and a
    // removes itself from inside its own callback. The second frame checks that neither comes
    // back.
    s()->scheduleUpdate(a, [&](float) { s()->unscheduleUpdateForTarget(b); s()->unscheduleUpdateForTarget(a); }, 0, false);
    s()->scheduleUpdate(b, [&](float) { ++bCalls; }, 1, false);
    run(2, 0.1f);
    EXPECT_EQ(bCalls, 0);
}

TEST_F(SchedulerTest, NodeUpdatesOnlyWhileRunning) {
    RefPtr<Counter> n(make());
    n->scheduleUpdate(); // not running: scheduled paused
    Scene* scene = Scene::create();
    scene->addChild(n);
    Director::getInstance()->runWithScene(scene);
    step(3); // first step enters the scene before drawing, after the scheduler ran
    EXPECT_EQ(n->updates, 2);
    // Without cleanup the update stays scheduled but paused, so the count must hold at 2.
    scene->removeChild(n, false); // exit pauses
    step(2);
    EXPECT_EQ(n->updates, 2);
}

TEST_F(SchedulerTest, BigTimeStepsClampToOneSixtieth) {
    Director* d = Director::getInstance();
    // A step that is too big is replaced by 1/60 s, not cut to the limit: 0.1 passes unchanged,
    // while 0.25 becomes 0.016666668. Without the flag 0.25 passes too.
    struct Case { bool ignore; float raw; float expected; } cases[] = {
        {false, 0.25f, 0.25f}, {true, 0.25f, 0.016666668f}, {true, 0.1f, 0.1f}, {true, 0.05f, 0.05f},
    };
    for (auto& c : cases) {
        d->setIgnoreBigTimeDelta(c.ignore);
        d->setFixedDeltaTime(c.raw);
        Counter* n = make();
        s()->scheduleSelector(schedule_selector(Counter::tick), n, 0, kRepeatForever, 0, false);
        d->runWithScene(Scene::create());
        step(1);
        EXPECT_FLOAT_EQ(d->getDeltaTime(), c.expected);
        ASSERT_EQ(n->ticks.size(), 1u);
        EXPECT_FLOAT_EQ(n->ticks[0], c.expected);
        s()->unscheduleAllForTarget(n);
        d->purge();
    }
    d->setIgnoreBigTimeDelta(false);
}

TEST_F(SchedulerTest, ANodeMayRemoveItselfInItsUpdate) {
    struct Leaver : Node {
        // Points outside the node, so the count can still be read once the node is freed.
        int* calls = nullptr;
        void update(float) override {
            ++*calls;
            removeFromParentAndCleanup(true); // drops the last reference
        }
    };
    int calls = 0;
    Scene* scene = Scene::create();
    auto* n = new Leaver();
    n->calls = &calls;
    scene->addChild(n);
    // Gives up the reference from new, which leaves the one the scene took in addChild().
    n->release();
    n->scheduleUpdate();
    Director::getInstance()->runWithScene(scene);
    // The first step enters the scene, the second runs the update that removes the node, and the
    // third would show a call made after removal.
    step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A target is retained for its timers only: an object that is no node (which
// nothing cleans up) is freed once its one-shot timer fired and nothing else
// holds it. A paused target keeps its element, so later timers start paused.
TEST_F(SchedulerTest, ATargetIsLetGoOfOnceItsTimersAreGone) {
    struct Job : Ref {
        bool* gone = nullptr;
        int fired = 0;
        void once(float) { ++fired; }
        ~Job() override { *gone = true; }
    };
    bool gone = false;
    auto* job = new Job();
    job->gone = &gone;
    // Interval, repeat and delay of 0 make a timer that fires once, at the next update.
    s()->scheduleSelector(schedule_selector(Job::once), job, 0, 0, 0, false);
    job->release(); // the scheduler's reference is the only one now
    EXPECT_FALSE(gone);
    run(1, 0.1f);
    EXPECT_TRUE(gone);

    bool kept = false;
    RefPtr<Job> held(autoreleased(new Job()));
    held->gone = &kept;
    // Taken as a baseline, so the checks below don't depend on how many references the RefPtr and
    // the pool hold.
    unsigned int before = held->retainCount();
    s()->scheduleSelector(schedule_selector(Job::once), held.get(), 0, 0, 0, false);
    EXPECT_EQ(held->retainCount(), before + 1);
    run(2, 0.1f);
    EXPECT_EQ(held->fired, 1);
    EXPECT_EQ(held->retainCount(), before);

    Counter* n = make();
    s()->scheduleSelector(schedule_selector(Counter::tick), n, 0, kRepeatForever, 0, false);
    s()->pauseTarget(n);
    s()->unscheduleSelector(schedule_selector(Counter::tick), n);
    run(1, 0.1f);
    // The false passed here asks for an unpaused timer, but the pause kept for the target wins
    // until resumeTarget().
    s()->scheduleSelector(schedule_selector(Counter::tick), n, 0, kRepeatForever, 0, false);
    run(2, 0.1f);
    EXPECT_TRUE(n->frames.empty()) << "still paused";
    s()->resumeTarget(n);
    run(1, 0.1f);
    EXPECT_EQ(n->frames.size(), 1u);
    s()->unscheduleAllForTarget(n);
}
