/*
 * Drives an event decoder through whole touches and checks what it records: steps, totals, the
 * down point and the reset at the end. The fixture puts a decoder behind a node in the scene. Some
 * tests call the decoder's 2f entries with plain coordinates, others pass a Touch, and one goes
 * through the node to see when a touch stops the dispatch. The track lives in the decoder between
 * calls, so the order of down, moves and end inside a test matters. The button test at the end
 * builds its own decoder without the fixture.
 */
#include "TouchTestSupport.h"
#include "Extends/EventDecode/BasicButtonEventDecoder.h"
#include "app/TriggerListener.h"
#include <functional>

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// Refuses points right of a line.
struct NarrowDecoder : RecordingDecoder {
    // Far right of the 480 wide node, so nothing is refused until a test lowers it.
    float maxX = 1e9f;
    // The limit itself passes: with maxX 100, x 100 is accepted and 150 refused.
    bool secondJudge(float x, float) override { return x <= maxX; }
};

struct Listener : TriggerListener {
    // Belongs to the test and must be set before the first trigger, which writes through it
    // unchecked.
    std::vector<std::string>* log;
    std::string name;
    // Runs after the name is logged, so a listener can change the decoder's list while it is being
    // walked.
    std::function<void()> then;
    void trigger(Node* node) override {
        log->push_back(name + (node ? "" : " without node"));
        if (then) then();
    }
};

class DecoderPipeline : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        node = touchNode(0, 0, 480, 320, decoder.get());
        scene->addChild(node);
    }
    // Built with the fixture, before SetUp hands it to the node; a fresh one per test means no
    // track is left over.
    RefPtr<NarrowDecoder> decoder{autoreleased(new NarrowDecoder())};
    TouchNode* node = nullptr;
};

} // namespace

TEST_F(DecoderPipeline, StepsAndTotalsOfOneTouch) {
    ASSERT_TRUE(decoder->elfTouchBegan2f(10, 10));
    EXPECT_EQ(decoder->getDownX(), 10);
    EXPECT_EQ(decoder->getLastY(), 10);
    decoder->elfTouchMoved2f(15, 12);
    decoder->elfTouchMoved2f(20, 20);
    ASSERT_EQ(decoder->moves.size(), 2u);
    EXPECT_EQ(decoder->moves[0].dx, 5);
    EXPECT_EQ(decoder->moves[0].dy, 2);
    EXPECT_EQ(decoder->moves[1].dx, 5);
    EXPECT_EQ(decoder->moves[1].dy, 8);
    // The end adds its own step from (20, 20): 5 + 5 + 6 = 16 across and 2 + 8 - 3 = 7 up.
    EXPECT_TRUE(decoder->elfTouchEnded2f(26, 17));
    // The end's own step counts in the totals onTouchUp reads.
    EXPECT_EQ(decoder->upTotalX, 16);
    EXPECT_EQ(decoder->upTotalY, 7);
    // onTouchUp saw the totals above, so the reset comes after it; -1 stands for no last point.
    EXPECT_EQ(decoder->getLastX(), -1.0f);
    EXPECT_EQ(decoder->getTotalMoveX(), 0);
    EXPECT_EQ(decoder->getMoveY(), 0);
    EXPECT_EQ(decoder->getDownY(), BasicEventDecoder::kNoDown);
}

TEST_F(DecoderPipeline, AMoveWithoutADownStepsNowhereButStartsTheTrack) {
    decoder->elfTouchMoved2f(40, 30);
    // The first move had no last point to measure from, but its position was kept: 43 - 40 = 3.
    decoder->elfTouchMoved2f(43, 30);
    ASSERT_EQ(decoder->moves.size(), 2u);
    EXPECT_EQ(decoder->moves[0].dx, 0);
    EXPECT_EQ(decoder->moves[1].dx, 3);
    // An end without any track keeps the last step it saw.
    decoder->reset();
    decoder->setMoveX(2);
    // With no last point the jump to (100, 100) gives no step, so the 2 set by hand is what
    // reaches the total.
    decoder->elfTouchEnded2f(100, 100);
    EXPECT_EQ(decoder->upTotalX, 2);
}

TEST_F(DecoderPipeline, SecondJudgeNarrowsEveryPhaseAndARefusedEndResets) {
    decoder->maxX = 100;
    EXPECT_FALSE(decoder->elfTouchBegan2f(150, 10));
    EXPECT_EQ(decoder->downs, 0);
    EXPECT_EQ(decoder->getDownX(), 150) << "the down point is taken before the judgement";
    // An accepted down first, so that there is a track for the refused end to clear.
    ASSERT_TRUE(decoder->elfTouchBegan2f(50, 10));
    EXPECT_FALSE(decoder->elfTouchMoved2f(150, 10));
    EXPECT_TRUE(decoder->moves.empty());
    EXPECT_FALSE(decoder->elfTouchEnded2f(150, 10));
    EXPECT_EQ(decoder->ups, 0);
    EXPECT_EQ(decoder->getLastX(), -1.0f);
}

TEST_F(DecoderPipeline, TouchEntryUsesWorldPointsAndTheNodesAdmission) {
    Touch t;
    // Window y runs down and world y up: 320 - (320 - 40) = 40, the down y expected below.
    t.setTouchInfo(1, 30, 320 - 40); // window pixels, origin top left
    ASSERT_TRUE(decoder->elfTouchBegan(&t, nullptr));
    EXPECT_EQ(decoder->getDownX(), 30);
    EXPECT_EQ(decoder->getDownY(), 40);
    decoder->setTouchEnable(false);
    t.setTouchInfo(1, 35, 320 - 40);
    EXPECT_FALSE(decoder->elfTouchMoved(&t, nullptr));
    EXPECT_FALSE(decoder->elfTouchCancelled(&t, nullptr)) << "a cancel is an end";
    EXPECT_EQ(decoder->ups, 0);
    EXPECT_EQ(decoder->getLastX(), -1.0f);
    decoder->setTouchEnable(true);
    // The refused cancel has reset the track, so a new down is needed before a cancel can be
    // accepted.
    decoder->elfTouchBegan(&t, nullptr);
    EXPECT_TRUE(decoder->elfTouchCancelled(&t, nullptr));
    EXPECT_EQ(decoder->ups, 1);
    EXPECT_FALSE(decoder->elfTouchBegan(nullptr, nullptr));
}

TEST_F(DecoderPipeline, AnAcceptedReportStopsTheDispatchUnlessTheNodeIsPenetrable) {
    Touch t;
    t.setTouchInfo(1, 30, 30);
    struct Case {
        // A touch stops only when it is accepted and the node is not penetrable; the four cases
        // cover both flags.
        bool accepts, penetrate, stops;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        decoder->acceptDown = decoder->acceptMove = decoder->acceptUp = c.accepts;
        node->setPenetrate(c.penetrate);
        EXPECT_EQ(node->elfTouchBegan(&t, nullptr), c.stops);
        EXPECT_EQ(node->elfTouchMoved(&t, nullptr), c.stops);
        EXPECT_EQ(node->elfTouchEnded(&t, nullptr), c.stops);
        // The end above finished the touch, so the cancel gets a down of its own.
        node->elfTouchBegan(&t, nullptr);
        EXPECT_EQ(node->elfTouchCancelled(&t, nullptr), c.stops);
    }
}

TEST_F(DecoderPipeline, TriggerTellsListenersInOrderWhileTheyChangeTheList) {
    std::vector<std::string> log;
    RefPtr<Listener> a(autoreleased(new Listener())), b(autoreleased(new Listener()));
    a->log = b->log = &log;
    a->name = "a";
    b->name = "b";
    decoder->addListener(a.get());
    decoder->addListener(nullptr);
    decoder->addListener(b.get());
    // The first listener empties the list during the walk. The second is still told in that round,
    // and the next trigger finds nobody, so the log stays at two.
    a->then = [&] { decoder->clearListeners(); };
    decoder->trigger();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    decoder->trigger();
    EXPECT_EQ(log.size(), 2u);
}

TEST(ButtonDecoder, GivesUpBeyondTheThresholdOnEitherAxis) {
    struct Decoder : BasicButtonEventDecoder {
        bool onTouchMove(float, float, float, float) override { return true; }
        // The spelling has to match the base class, or override does not compile.
        bool onTouchDwon(float, float) override { return true; }
        bool onTouchUp(float, float) override { return true; }
    };
    RefPtr<Decoder> d(autoreleased(new Decoder()));
    EXPECT_TRUE(d->getUseThreshold());
    EXPECT_EQ(BasicButtonEventDecoder::getButtonThreshold(), 20.0f);
    d->elfTouchBegan2f(100, 100);
    // Offsets from the down at (100, 100): exactly 20 still holds, while 20.5 or 21 on a single
    // axis gives up.
    struct Case {
        float x, y;
        bool givesUp;
    } cases[] = {{120, 100, false}, {80, 120, false}, {120.5f, 100, true}, {100, 79, true}, {79, 121, true}};
    for (const Case& c : cases) EXPECT_EQ(d->isTouchGiveUp(c.x, c.y), c.givesUp) << c.x << "," << c.y;
    // The threshold is static and shared by all button decoders, so it is put back to 20
    // afterwards.
    BasicButtonEventDecoder::setButtonThreshold(40);
    EXPECT_FALSE(d->isTouchGiveUp(79, 121));
    BasicButtonEventDecoder::setButtonThreshold(20);

    // Without the threshold the node's area decides.
    RefPtr<ElfNode> n(ElfNode::create());
    n->setContentSize(Size(50, 50));
    n->setAnchorPoint(Point(0, 0));
    d->setDelegateNode(n.get());
    // (10, 10) is 90 away from the down and would fail the threshold; it is kept because it lies
    // inside the 50 x 50 node.
    d->setUseThreshold(false);
    EXPECT_FALSE(d->isTouchGiveUp(10, 10));
    EXPECT_TRUE(d->isTouchGiveUp(60, 10));
}
