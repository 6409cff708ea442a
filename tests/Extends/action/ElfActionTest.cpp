/*
 * Checks when a wrapped action tells its listener that it is over: once, whether it ran to its end
 * or was cut short. The harder cases have the listener change the node in the middle of that
 * notification, by starting another action or by removing the node. Delays are covered both alone
 * and inside a sequence, which reads their length for its own timing. Most cases tick further than
 * needed, so that a second notification would be counted.
 */
#include "ActionTestSupport.h"
#include "LogCapture.h"
#include "Extends/action/ElfAction.h"
#include "Extends/action/ElfDelay.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class ElfActionTest : public elf_testing::ActionTest {};

// The callback keeps the bare pointer, so the integer must outlive the action. Cancelling also
// fires the listener, so an action should be finished or stopped before the test's locals go away.
CallFunc* counter(int* n) {
    return CallFunc::create([n] { ++*n; });
}

} // namespace

// Half of the 0.5 s gives half of the 40 units. The two ticks after the end are there to catch a
// repeated call.
TEST_F(ElfActionTest, ListenerFiresOnceWhenTheDelegateFinishes) {
    ElfNode* n = node(10, 10);
    int calls = 0;
    ElfAction* a = ElfAction::create(MoveBy::create(0.5f, Point(40, 0)));
    a->setListenerFunc(counter(&calls));
    n->runElfAction(a);
    tick(0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(n->getPosition().x, 20);
    tick(0.25f, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getPosition().x, 40);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// The move is cut at 0.25 of its second, so the node stays at 10 of 40 units: cancelling fires the
// listener but does not jump to the end.
TEST_F(ElfActionTest, ListenerFiresOnceWhenCancelled) {
    struct Case {
        const char* how;
        void (*cancel)(ElfNode*);
    };
    const Case cases[] = {
        {"another framework action", [](ElfNode* n) { n->runElfAction(DelayTime::create(1)); }},
        {"stop all", [](ElfNode* n) { n->stopAllActions(); }},
        {"removed with cleanup", [](ElfNode* n) { n->removeFromParentAndCleanup(true); }},
    };
    for (const Case& c : cases) {
        // The extra reference keeps the node readable after the case that removes it from the
        // scene.
        RefPtr<ElfNode> n(node(10, 10));
        int calls = 0;
        ElfAction* a = ElfAction::create(MoveBy::create(1, Point(40, 0)));
        a->setListenerFunc(counter(&calls));
        n->runElfAction(a);
        tick(0.25f);
        c.cancel(n.get());
        tick(0.25f, 4);
        EXPECT_EQ(calls, 1) << c.how;
        EXPECT_FLOAT_EQ(n->getPosition().x, 10) << c.how;
    }
}

// Starting a framework action cancels the current one, which here is the one still reporting its
// end. That must not fire the listener again, or it would call itself without end. The final (8,
// 8) shows that both moves ran in full, one after the other.
TEST_F(ElfActionTest, AListenerThatReplacesItsOwnActionIsSafe) {
    ElfNode* n = node(10, 10);
    int calls = 0;
    ElfAction* a = ElfAction::create(MoveBy::create(0.25f, Point(8, 0)));
    a->setListenerFunc(CallFunc::create([&] {
        ++calls;
        n->runElfAction(MoveBy::create(0.25f, Point(0, 8)));
    }));
    n->runElfAction(a);
    tick(0.25f, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Point(8, 8));
}

TEST_F(ElfActionTest, WrappersWithoutADelegateAreRefused) {
    LogCapture log;
    EXPECT_EQ(ElfAction::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("delegate action must not be NULL"));
    // A bare wrapper (a script's `new`) is done at once and harmless to run.
    ElfNode* n = node(10, 10);
    n->runAction(autoreleased(new ElfAction()));
    tick(0.25f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// The delegate has to be a separate object, or two wrappers would step the same action. The copy
// does have a listener object, but its native callback is null; a script handler, by contrast, is
// duplicated by clone.
TEST_F(ElfActionTest, CopiesWrapACopyAndDropTheNativeCallback) {
    ElfNode* n = node(10, 10);
    int calls = 0;
    ElfAction* a = ElfAction::create(MoveBy::create(0.25f, Point(5, 0)));
    a->setListenerFunc(counter(&calls));
    ElfAction* b = a->clone();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->getDelegate(), a->getDelegate());
    EXPECT_EQ(b->getListener()->getCallFunc(), nullptr);
    n->runElfAction(b);
    tick(0.25f, 2);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(n->getPosition().x, 5);
}

TEST_F(ElfActionTest, DelayReportsWhenASequenceLeavesIt) {
    ElfNode* n = node(10, 10);
    std::vector<std::string> order;
    ElfDelay* d = ElfDelay::create(1);
    d->setListenerFunc(CallFunc::create([&] { order.push_back("delay"); }));
    d->setDuration(0.5f); // the sequence reads the new length
    EXPECT_FLOAT_EQ(d->getDuration(), 0.5f);
    // The qualified call skips virtual dispatch and reads the base class's own value. Both must
    // agree after setDuration, or code using the base value would still see the old length of 1.
    EXPECT_FLOAT_EQ(static_cast<FiniteTimeAction*>(d)->FiniteTimeAction::getDuration(), 0.5f);
    n->runAction(Sequence::create({d, CallFunc::create([&] { order.push_back("next"); }), MoveBy::create(0.5f, Point(4, 0))}));
    tick(0.25f);
    EXPECT_TRUE(order.empty());
    tick(0.25f);
    // Steps beyond the boundary at 0.5 to 0.625, so the check does not depend on which side of it
    // the sequence counts the exact moment.
    tick(0.125f);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "delay");
    EXPECT_EQ(order[1], "next");
    tick(0.25f, 3);
    EXPECT_FLOAT_EQ(n->getPosition().x, 4);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(ElfActionTest, DelayOnItsOwnCountsItsTime) {
    ElfNode* n = node(10, 10);
    int calls = 0;
    ElfDelay* d = ElfDelay::create(0.5f);
    d->setListenerFunc(counter(&calls));
    n->runAction(d);
    tick(0.25f);
    EXPECT_FLOAT_EQ(d->getElapsed(), 0.25f);
    EXPECT_EQ(calls, 0);
    tick(0.25f);
    EXPECT_EQ(calls, 1);
    ElfDelay* c = d->clone();
    EXPECT_FLOAT_EQ(c->getDuration(), 0.5f);
    EXPECT_EQ(c->getListener()->getCallFunc(), nullptr);
    // NaN and negative lengths end at once rather than never.
    ElfDelay* bad = ElfDelay::create(1);
    bad->setDuration(std::nanf(""));
    EXPECT_EQ(bad->getDuration(), 0.0f);
    n->runAction(bad);
    tick(0.25f);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// The listener holds `n` by value and must not touch it after the removal. For the same reason the
// checks below ask the scene for its child count and leave the node alone.
TEST_F(ElfActionTest, AListenerMayRemoveAndFreeItsOwnNode) {
    // The scene holds the only reference to the node: the listener's removal
    // frees it while the action is leaving.
    ElfNode* n = ElfNode::create();
    scene->addChild(n);
    int calls = 0;
    ElfAction* a = ElfAction::create(MoveBy::create(0.25f, Point(3, 0)));
    a->setListenerFunc(CallFunc::create([&calls, n] {
        ++calls;
        n->removeFromParentAndCleanup(true);
    }));
    n->runElfAction(a);
    tick(0.25f, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
