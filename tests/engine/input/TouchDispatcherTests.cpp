/*
 * Checks in which order touches reach the dispatcher's three kinds of handlers, who can stop a
 * touch, and what happens when the lists are changed in the middle of a dispatch. Recorder
 * delegates write their calls to one log, which is compared whole, so a missing, extra or
 * misplaced call fails the test. Each send runs one phase: targeted and elf handlers are walked
 * together by priority, then the standard handlers get the touches that were not swallowed.
 * Changes made from inside a call are queued until the dispatch ends, so those tests look at the
 * lists again afterwards.
 */
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A delegate that writes every call it gets to a shared log, answers what it
// is told to answer and can run a hook from inside a call.
class Recorder : public Ref, public TouchDelegate {
public:
    Recorder(std::string name, Log* log) : name(std::move(name)), log(log) {}
    // The new object belongs to the autorelease pool. It lives until the pool is cleared in
    // TearDown, or longer if a handler still holds it.
    static Recorder* create(const std::string& name, Log* log) { return autoreleased(new Recorder(name, log)); }

    // Since note returns true, the answer is that of claim, read only after the call was logged
    // and the hook has run. A refused touch is therefore logged too.
    bool ccTouchBegan(Touch* t, Event*) override { return note("began", t) && claim; }
    void ccTouchMoved(Touch* t, Event*) override { note("moved", t); }
    void ccTouchEnded(Touch* t, Event*) override { note("ended", t); }
    void ccTouchCancelled(Touch* t, Event*) override { note("cancelled", t); }
    void ccTouchesBegan(Array* ts, Event*) override { noteSet("began", ts); }
    void ccTouchesMoved(Array* ts, Event*) override { noteSet("moved", ts); }
    void ccTouchesEnded(Array* ts, Event*) override { noteSet("ended", ts); }
    void ccTouchesCancelled(Array* ts, Event*) override { noteSet("cancelled", ts); }
    // The elf calls answer with take in every phase, not just on began, so a handler can also end
    // the walk of a moved, ended or cancelled touch.
    bool elfTouchBegan(Touch* t, Event*) override { return note("elfBegan", t) && take; }
    bool elfTouchMoved(Touch* t, Event*) override { return note("elfMoved", t) && take; }
    bool elfTouchEnded(Touch* t, Event*) override { return note("elfEnded", t) && take; }
    bool elfTouchCancelled(Touch* t, Event*) override { return note("elfCancelled", t) && take; }

    std::string name;
    Log* log;
    bool claim = true;  // targeted: claim on began
    bool take = false;  // framework: stop the walk
    std::function<void()> onCall;

private:
    bool note(const char* what, Touch* t) {
        log->push_back(name + ":" + what + "#" + std::to_string(t->getID()));
        if (onCall) {
            // The hook is moved out of the member before it runs, so it fires once only. Otherwise
            // a hook that adds or removes delegates would do so again on each later call, and one
            // that dispatches could call itself without end.
            auto f = onCall;
            onCall = nullptr;
            f();
        }
        return true;
    }
    // Standard handlers get a whole set in one call, so there is one entry for all of it: touches
    // 1 and 2 give "S:began#1#2". No hook runs from here.
    void noteSet(const char* what, Array* ts) {
        std::string ids;
        for (auto& o : *ts) ids += "#" + std::to_string(static_cast<Touch*>(o.get())->getID());
        log->push_back(name + ":" + what + ids);
    }
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { d = TouchDispatcher::create(); }
    void TearDown() override {
        // The dispatcher goes first and lets go of its handlers, then clearing the pool releases
        // the recorders and touches made by the test.
        d = nullptr;
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    Recorder* rec(const std::string& name) { return Recorder::create(name, &log); }
    // Only the id matters to these tests, so all touches share one position. A test that follows a
    // claimed touch through its phases keeps this pointer and sends the same object again.
    Touch* touch(int id) {
        auto* t = autoreleased(new Touch());
        t->setTouchInfo(id, 10, 10);
        return t;
    }
    void send(unsigned int phase, std::vector<Touch*> ts) {
        // Each phase gets a set of its own, so one send cannot affect the touches passed to the
        // next.
        RefPtr<Array> set(Array::create());
        for (Touch* t : ts) set->addObject(t);
        d->touches(set, nullptr, phase);
    }
    RefPtr<TouchDispatcher> d;
    Log log;
};

// A lower number goes first, and on a tie the elf handler wins. In the first two rows F does not
// take the touch, so T still hears it; in the last one T comes first, claims it and swallows it,
// so F hears nothing.
TEST_F(TouchDispatcherTest, FrameworkHandlerGoesFirstOnEqualPriority) {
    struct Case {
        int elfPriority, targetedPriority;
        Log expected;
    } cases[] = {
        {0, 0, {"F:elfBegan#1", "T:began#1"}},
        {-1, 0, {"F:elfBegan#1", "T:began#1"}},
        {1, 0, {"T:began#1"}}, // the targeted handler claims and swallows first
    };
    for (auto& c : cases) {
        log.clear();
        // All rows share one dispatcher, so handlers of the row before must go or they would show
        // up in the log.
        d->removeAllDelegates();
        d->addTargetedDelegate(rec("T"), c.targetedPriority, true);
        d->addElfDelegate(rec("F"), c.elfPriority);
        send(CCTOUCHBEGAN, {touch(1)});
        EXPECT_EQ(log, c.expected) << "elf " << c.elfPriority << " targeted " << c.targetedPriority;
    }
}

TEST_F(TouchDispatcherTest, ListsInterleaveByPriority) {
    auto* t1 = rec("T1");
    auto* t2 = rec("T2");
    // Both targeted handlers swallow, so a claim by T1 would end the walk right there. Refusing
    // lets the touch pass through all five.
    t1->claim = t2->claim = false;
    d->addTargetedDelegate(t1, -5, true);
    d->addTargetedDelegate(t2, 10, true);
    d->addElfDelegate(rec("F1"), -5);
    d->addElfDelegate(rec("F2"), 3);
    d->addElfDelegate(rec("F3"), 20);
    send(CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log, (Log{"F1:elfBegan#0", "T1:began#0", "F2:elfBegan#0", "T2:began#0", "F3:elfBegan#0"}));
}

// The list grows as A, then A B, then C A B, then D C A B: among equals the latest comes first.
TEST_F(TouchDispatcherTest, NewHandlerGoesBeforeEqualPriorities) {
    d->addElfDelegate(rec("A"), 0);
    d->addElfDelegate(rec("B"), 5);
    d->addElfDelegate(rec("C"), 0);
    d->addElfDelegate(rec("D"), -1);
    send(CCTOUCHBEGAN, {touch(0)});
    EXPECT_EQ(log, (Log{"D:elfBegan#0", "C:elfBegan#0", "A:elfBegan#0", "B:elfBegan#0"}));
    // Room is reserved up front: the targeted and standard lists have capacity although nothing
    // was added to them, and four elf handlers fit into 8 without growing.
    EXPECT_EQ(d->getTargetedHandlers().capacity(), 8u);
    EXPECT_EQ(d->getStandardHandlers().capacity(), 4u);
    EXPECT_EQ(d->getElfHandlers().capacity(), 8u);
}

// Taking a touch is weaker than swallowing it. G and T come later in the walk and are skipped, but
// the touch stays in the set for the standard handlers.
TEST_F(TouchDispatcherTest, FrameworkHandlerThatTakesTheTouchEndsTheWalkButNotTheStandardPass) {
    auto* f = rec("F");
    f->take = true;
    d->addElfDelegate(f, 0);
    d->addElfDelegate(rec("G"), 1);
    d->addTargetedDelegate(rec("T"), 2, true);
    d->addStandardDelegate(rec("S"), 0);
    send(CCTOUCHBEGAN, {touch(3)});
    EXPECT_EQ(log, (Log{"F:elfBegan#3", "S:began#3"}));
}

TEST_F(TouchDispatcherTest, SwallowedTouchLeavesTheStandardSet) {
    auto* t = rec("T");
    d->addTargetedDelegate(t, 0, true);
    d->addStandardDelegate(rec("S"), 0);
    Touch* a = touch(1);
    Touch* b = touch(2);
    auto* other = rec("U");
    other->claim = false;
    d->addTargetedDelegate(other, 1, true);
    // T claims only the first touch it sees.
    t->claim = true;
    // T claims and swallows touch 1, so U and S never hear of it. T then refuses touch 2, U
    // refuses it as well, and it reaches S.
    send(CCTOUCHBEGAN, {a});
    t->claim = false;
    send(CCTOUCHBEGAN, {b});
    EXPECT_EQ(log, (Log{"T:began#1", "T:began#2", "U:began#2", "S:began#2"}));
    log.clear();
    send(CCTOUCHMOVED, {a, b});
    // Only the claimant sees moves of its touch; the standard set loses it.
    EXPECT_EQ(log, (Log{"T:moved#1", "S:moved#2"}));
}

// While T at -10 holds the touch, the elf handlers hear neither began nor moved. The end is passed
// on to them all the same, so they must cope with an end whose beginning they never saw.
TEST_F(TouchDispatcherTest, EndAfterSwallowStillReachesFrameworkHandlers) {
    auto* t = rec("T");
    auto* f1 = rec("F1");
    auto* f2 = rec("F2");
    auto* f3 = rec("F3");
    d->addTargetedDelegate(t, -10, true);
    d->addElfDelegate(f1, 0);
    d->addElfDelegate(f2, 5);
    d->addElfDelegate(f3, 6);
    Touch* a = touch(4);
    send(CCTOUCHBEGAN, {a});
    send(CCTOUCHMOVED, {a});
    EXPECT_EQ(log, (Log{"T:began#4", "T:moved#4"}));
    log.clear();
    // The passed-on end is still a walk by priority: F2 at 5 takes it, so F3 at 6 hears nothing.
    f2->take = true;
    send(CCTOUCHENDED, {a});
    EXPECT_EQ(log, (Log{"T:ended#4", "F1:elfEnded#4", "F2:elfEnded#4"}));
    // Cancel works the same way for a touch claimed anew.
    log.clear();
    // A new touch is needed, as touch 4 has ended. F2 still takes, so F3 stays silent here too.
    Touch* b = touch(5);
    send(CCTOUCHBEGAN, {b});
    send(CCTOUCHCANCELLED, {b});
    EXPECT_EQ(log, (Log{"T:began#5", "T:cancelled#5", "F1:elfCancelled#5", "F2:elfCancelled#5"}));
}

// F answers false to each call and still gets the next phase. A targeted handler, by contrast,
// hears the later phases only of touches it claimed.
TEST_F(TouchDispatcherTest, FrameworkHandlersHearEveryPhaseWhetherOrNotTheyTookTheBegan) {
    auto* f = rec("F");
    d->addElfDelegate(f, 0);
    Touch* a = touch(1);
    send(CCTOUCHBEGAN, {a});
    send(CCTOUCHMOVED, {a});
    send(CCTOUCHENDED, {a});
    EXPECT_EQ(log, (Log{"F:elfBegan#1", "F:elfMoved#1", "F:elfEnded#1"}));
}

TEST_F(TouchDispatcherTest, AddDuringDispatchIsQueued) {
    auto* f = rec("F");
    auto* late = rec("Late");
    ElfTouchHandler* queued = nullptr;
    f->onCall = [&] {
        // The handler is returned at once, although it joins the list only when the dispatch is
        // over; the list still has one entry inside the hook.
        queued = d->addElfDelegate(late, -100);
        EXPECT_TRUE(d->isLocked());
        EXPECT_EQ(d->getElfHandlers().size(), 1u);
    };
    d->addElfDelegate(f, 0);
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log, (Log{"F:elfBegan#1"}));
    ASSERT_EQ(d->getElfHandlers().size(), 2u);
    // Late missed the running touch but is now sorted in by its priority: -100 puts it before F at
    // 0.
    EXPECT_EQ(d->getElfHandlers()[0].get(), queued);
    log.clear();
    send(CCTOUCHMOVED, {touch(1)});
    EXPECT_EQ(log, (Log{"Late:elfMoved#1", "F:elfMoved#1"}));
}

TEST_F(TouchDispatcherTest, QueuedAddsGoToTheListOfTheirKind) {
    auto* f = rec("F");
    f->onCall = [&] {
        d->addTargetedDelegate(rec("T"), 0, false);
        d->addStandardDelegate(rec("S"), 0);
    };
    d->addElfDelegate(f, 0);
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(d->getTargetedHandlers().size(), 1u);
    EXPECT_EQ(d->getStandardHandlers().size(), 1u);
    EXPECT_EQ(d->getElfHandlers().size(), 1u);
}

// Removing and adding the same delegate within one dispatch leaves it as it was. The old handler
// object stays, so pointers to it remain good, and it keeps priority 3; the 99 of the second add
// is ignored.
TEST_F(TouchDispatcherTest, QueuedAddCancelsPendingRemovalAndReturnsTheExistingHandler) {
    auto* f = rec("F");
    ElfTouchHandler* original = d->addElfDelegate(f, 3);
    ElfTouchHandler* again = nullptr;
    f->onCall = [&] {
        d->removeDelegate(f);
        again = d->addElfDelegate(f, 99);
    };
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(again, original);
    ASSERT_EQ(d->getElfHandlers().size(), 1u);
    EXPECT_EQ(d->getElfHandlers()[0].get(), original);
    EXPECT_EQ(original->getPriority(), 3);
}

TEST_F(TouchDispatcherTest, RemovalDuringDispatchIsQueued) {
    auto* f = rec("F");
    auto* g = rec("G");
    f->onCall = [&] { d->removeDelegate(g); };
    d->addElfDelegate(f, 0);
    d->addElfDelegate(g, 1);
    send(CCTOUCHBEGAN, {touch(1)});
    // The lists do not change under a running dispatch.
    EXPECT_EQ(log, (Log{"F:elfBegan#1", "G:elfBegan#1"}));
    EXPECT_EQ(d->getElfHandlers().size(), 1u);
    // G was still called in the dispatch that removed it, so a delegate must be ready for calls
    // after asking to be removed. Only afterwards is it gone from the list.
    EXPECT_EQ(d->findHandler(g), nullptr);
}

// T still hears the touch, because the lists stay whole until the end. The delegate added after
// removeAllDelegates is dropped as well, unlike an add that follows a single removeDelegate, which
// wins.
TEST_F(TouchDispatcherTest, RemoveAllDuringDispatchWaitsForTheEnd) {
    auto* f = rec("F");
    f->onCall = [&] {
        d->removeAllDelegates();
        d->addElfDelegate(rec("New"), 0);
    };
    d->addElfDelegate(f, 0);
    d->addTargetedDelegate(rec("T"), 1, false);
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log, (Log{"F:elfBegan#1", "T:began#1"}));
    EXPECT_TRUE(d->getElfHandlers().empty());
    EXPECT_TRUE(d->getTargetedHandlers().empty());
}

TEST_F(TouchDispatcherTest, SetPriorityResortsAllLists) {
    auto* a = rec("A");
    auto* b = rec("B");
    auto* t = rec("T");
    // T must refuse the touch, or it would swallow it and the order of the handlers behind it
    // could not be seen.
    t->claim = false;
    d->addElfDelegate(a, 0);
    d->addElfDelegate(b, 10);
    d->addTargetedDelegate(t, 5, true);
    d->setPriority(20, a);
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log, (Log{"T:began#1", "B:elfBegan#1", "A:elfBegan#1"}));
    log.clear();
    // The priorities are now B 10, T 15 and A 20, so T moves between the two elf handlers although
    // it sits in another list.
    d->setPriority(15, t);
    send(CCTOUCHBEGAN, {touch(2)});
    EXPECT_EQ(log, (Log{"B:elfBegan#2", "T:began#2", "A:elfBegan#2"}));
}

TEST_F(TouchDispatcherTest, ResortFlagSortsAtTheNextDispatch) {
    auto* a = rec("A");
    auto* b = rec("B");
    ElfTouchHandler* ha = d->addElfDelegate(a, 0);
    d->addElfDelegate(b, 1);
    // Priorities changed on the handler directly, as dynamic touch priority does.
    ha->setPriority(2);
    d->setResortFlag(true);
    // Raising the flag sorts nothing yet: with priority 2, A is still ahead of B at 1. The next
    // dispatch sorts before it calls anyone, then lowers the flag.
    EXPECT_EQ(d->getElfHandlers()[0].get(), ha);
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log, (Log{"B:elfBegan#1", "A:elfBegan#1"}));
    EXPECT_FALSE(d->getResortFlag());
}

TEST_F(TouchDispatcherTest, SetPriorityDuringDispatchWaitsForTheNextOne) {
    auto* a = rec("A");
    auto* b = rec("B");
    // A goes from 0 to 5, behind B at 1, but sorting under the running walk could call a handler
    // twice or skip it. The first log therefore keeps the old order and the second shows the new
    // one.
    a->onCall = [&] { d->setPriority(5, a); };
    d->addElfDelegate(a, 0);
    d->addElfDelegate(b, 1);
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log, (Log{"A:elfBegan#1", "B:elfBegan#1"}));
    log.clear();
    send(CCTOUCHBEGAN, {touch(2)});
    EXPECT_EQ(log, (Log{"B:elfBegan#2", "A:elfBegan#2"}));
}

TEST_F(TouchDispatcherTest, FindHandlerCoversEveryList) {
    auto* t = rec("T");
    auto* s = rec("S");
    auto* f = rec("F");
    d->addTargetedDelegate(t, 1, true);
    d->addStandardDelegate(s, 2);
    ElfTouchHandler* hf = d->addElfDelegate(f, 3);
    ASSERT_TRUE(d->findHandler(t));
    EXPECT_EQ(d->findHandler(t)->getKind(), TouchHandler::Kind::Targeted);
    EXPECT_EQ(d->findHandler(s)->getKind(), TouchHandler::Kind::Standard);
    EXPECT_EQ(d->findHandler(f), hf);
    // The elf lookup searches its own list only, so it must not return a handler of another kind
    // for T.
    EXPECT_EQ(d->findElfHandler(t), nullptr);
    d->removeDelegate(f);
    EXPECT_EQ(d->findHandler(f), nullptr);
}

TEST_F(TouchDispatcherTest, HandlersHoldTheirDelegates) {
    RefPtr<Recorder> f(rec("F"));
    // The pool is cleared before each count, because references waiting in it would be counted
    // too. What is left at first is the one held by f.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(f->retainCount(), 1u);
    d->addElfDelegate(f, 0);
    d->addTargetedDelegate(f, 0, true);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // One reference from f and one from each of the two handlers. A single removeDelegate then
    // drops the delegate from both lists, which brings the count back to 1.
    EXPECT_EQ(f->retainCount(), 3u);
    d->removeDelegate(f);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(f->retainCount(), 1u);
}

TEST_F(TouchDispatcherTest, BadInputIsRefused) {
    // The failure counter runs on across tests, so only its growth from here says anything.
    int asserts = assertFailureCount();
    auto* f = rec("F");
    ElfTouchHandler* h = d->addElfDelegate(f, 0);
    // A second add returns the existing handler and leaves its priority at 0, so the caller gets a
    // usable pointer but not the 7 it asked for.
    EXPECT_EQ(d->addElfDelegate(f, 7), h); // already registered: refused
    EXPECT_EQ(d->getElfHandlers().size(), 1u);
    EXPECT_EQ(h->getPriority(), 0);
    EXPECT_EQ(d->addElfDelegate(nullptr, 0), nullptr);
    d->addTargetedDelegate(nullptr, 0, true);
    d->removeDelegate(rec("stranger")); // unknown: nothing happens
    d->removeDelegate(nullptr);
    d->setPriority(3, rec("stranger"));
    EXPECT_GT(assertFailureCount(), asserts);
    EXPECT_EQ(d->getElfHandlers().size(), 1u);
    send(CCTOUCHBEGAN, {touch(1)});
    EXPECT_EQ(log, (Log{"F:elfBegan#1"}));
}

// Touches that arrive while dispatch is off are dropped, not saved up: after it is switched on
// again the log holds only the second call.
TEST_F(TouchDispatcherTest, SwitchedOffDispatchDropsTouches) {
    d->addElfDelegate(rec("F"), 0);
    d->setDispatchEvents(false);
    RefPtr<Array> set(Array::create());
    set->addObject(touch(1));
    d->touchesBegan(set, nullptr);
    EXPECT_TRUE(log.empty());
    d->setDispatchEvents(true);
    d->touchesBegan(set, nullptr);
    EXPECT_EQ(log, (Log{"F:elfBegan#1"}));
}

} // namespace
