/*
 * Steps frame animation, progress and instant actions by hand and reads the result back from the
 * node. The cases pair a node type that an action can drive with one that it cannot, where the
 * action must still run out without touching the node. Timed actions are read at chosen moments
 * within their duration, and instant ones take effect on a tick of zero. Copies are checked for
 * carrying their settings along.
 */
#include "ActionTestSupport.h"
#include "LogCapture.h"
#include "Extends/action/ActionPlaceAnchor.h"
#include "Extends/action/ActionResid.h"
#include "Extends/action/AddColorAction.h"
#include "Extends/action/ElfAnimateAction.h"
#include "Extends/action/ElfProgressTo.h"
#include "Extends/node/AddColorNode.h"
#include "Extends/node/progress/ElfProgressTimer.h"
#include "engine/scene/Node.h"

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class EffectActionTest : public elf_testing::ActionTest {
protected:
    // The delay is how long one image stays up, in seconds; the duration is the length of the
    // whole action. An empty list is allowed and gives an action with no images.
    ElfAnimateAction* frames(float duration, float delay, std::initializer_list<const char*> resids) {
        ElfAnimateAction* a = ElfAnimateAction::create(duration);
        a->setFrameDelay(delay);
        for (const char* r : resids) a->addResid(r);
        return a;
    }
};

} // namespace

TEST_F(EffectActionTest, AnimateLoopsImagesByElapsedSeconds) {
    ElfNode* n = node(10, 10);
    n->runAction(frames(10, 0.1f, {"red.png", "cell.png", "tile.png"}));
    struct Step {
        float dt;
        const char* shown;
    } steps[] = {{0.05f, "red.png"}, {0.1f, "cell.png"}, {0.1f, "tile.png"}, {0.1f, "red.png"} /* 0.35 s */,
                 {0.1f, "cell.png"}};
    for (const Step& s : steps) {
        tick(s.dt);
        EXPECT_STREQ(n->getResid(), s.shown);
    }
    // The stop image shows when it ends, here on being cancelled.
    ElfAnimateAction* withStop = frames(10, 0.1f, {"red.png"});
    withStop->setStopResid("tile.png");
    n->runElfAction(withStop);
    tick(0.05f);
    EXPECT_STREQ(n->getResid(), "red.png");
    n->stopAllActions();
    EXPECT_STREQ(n->getResid(), "tile.png");
}

TEST_F(EffectActionTest, AnimateWithoutFramesOrDelayChangesNothing) {
    struct Case {
        float delay;
        bool withResids;
    } cases[] = {{0.1f, false}, {0, true}, {-0.1f, true}, {std::nanf(""), true}};
    for (const Case& c : cases) {
        ElfNode* n = node(10, 10);
        n->setResid("cell.png");
        ElfAnimateAction* a = c.withResids ? frames(1, c.delay, {"red.png"}) : frames(1, c.delay, {});
        n->runAction(a);
        // Five steps make 1.25 s, past the duration of 1, so the end of the action is covered as
        // well as its updates.
        tick(0.25f, 5);
        EXPECT_STREQ(n->getResid(), "cell.png") << c.delay; // and "NULL" as stop image leaves it alone
    }
    ElfAnimateAction* copy = frames(2, 0.2f, {"a.png", "b.png"});
    copy->setStopResid("c.png");
    copy = copy->copy();
    EXPECT_FLOAT_EQ(copy->getDuration(), 2);
    EXPECT_FLOAT_EQ(copy->getFrameDelay(), 0.2f);
    EXPECT_STREQ(copy->getStopResid(), "c.png");
    ASSERT_EQ(copy->getResids().size(), 2u);
    EXPECT_EQ(copy->getResids()[1], "b.png");
}

// The message is expected before the first tick, so the target is checked when the action starts.
// The action then still runs out its second and leaves the manager.
TEST_F(EffectActionTest, AnimateOnAnEngineNodeLogsAndDoesNothing) {
    LogCapture log;
    Node* plain = Node::create();
    scene->addChild(plain);
    ElfAnimateAction* a = frames(1, 0.1f, {"red.png"});
    a->setStopResid("tile.png");
    plain->runAction(a);
    EXPECT_TRUE(log.contains("ElfAnimateAction target must be a ElfNode!"));
    tick(0.25f, 5);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

// Values above 100 lose 100, while exactly 100 stays full rather than dropping to 0. From 20 to
// 150 the end reads 150 - 100 = 50 and the middle 85; from 20 to 180 the middle is exactly 100 and
// is kept.
TEST_F(EffectActionTest, ProgressWrapsAboveAHundredAndKeepsAHundred) {
    struct Case {
        float from, to, t, expected;
    } cases[] = {{20, 150, 1, 50}, {20, 150, 0.5f, 85}, {0, 100, 1, 100}, {20, 180, 0.5f, 100}, {80, 0, 0.5f, 40}};
    for (const Case& c : cases) {
        ElfProgressTimer* timer = ElfProgressTimer::create();
        scene->addChild(timer);
        timer->setPercentage(c.from);
        timer->runAction(ElfProgressTo::create(1, c.to));
        tick(c.t);
        EXPECT_FLOAT_EQ(timer->getPercentage(), c.expected) << c.from << "->" << c.to << " at " << c.t;
    }
    ElfNode* other = node(10, 10);
    other->runAction(ElfProgressTo::create(1, 50)); // not a timer: nothing happens
    tick(0.5f, 3);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(ElfProgressTo::create(3, 70)->copy()->getDuration(), 3);
}

// Colour parts are given as 0 to 255 and stored divided by 255, so 51 becomes 0.2.
TEST_F(EffectActionTest, InstantActionsSetColourImageAndAnchor) {
    AddColorNode* tinted = AddColorNode::create();
    scene->addChild(tinted);
    tinted->runAction(AddColorAction::create(255, 128, 0, 51));
    tick(0);
    EXPECT_FLOAT_EQ(tinted->getAddColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(tinted->getAddColor()[1], static_cast<float>(128 / 255.0));
    EXPECT_FLOAT_EQ(tinted->getAddColor()[2], 0.0f);
    EXPECT_FLOAT_EQ(tinted->getAddColor()[3], 0.2f);

    ElfNode* n = node(10, 10);
    n->runAction(AddColorAction::create(1, 2, 3, 4)); // not an additive-colour node
    n->runAction(ActionResid::create("tile.png"));
    n->runAction(ActionPlaceAnchor::create(Point(0, 1)));
    tick(0);
    EXPECT_STREQ(n->getResid(), "tile.png");
    EXPECT_EQ(n->getAnchorPoint(), Point(0, 1));
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ActionResid::create("tile.png")); // ignored by an engine node
    // Unlike the image action, placing an anchor works on a plain engine node. Running the copy
    // also shows that it carries the point.
    plain->runAction(ActionPlaceAnchor::create(Point(1, 0))->copy());
    tick(0);
    EXPECT_EQ(plain->getAnchorPoint(), Point(1, 0));
    EXPECT_STREQ(ActionResid::create("x.png")->copy()->getResid(), "x.png");
}
