/*
 * Drags pieces onto slots and checks which slot they choose, what the index listener hears and
 * where they come to rest. A release picks the slot and reports the start; the piece then flies
 * there over several frames, reports the finish and stays bound to the slot. Tests therefore step
 * frames between the release and the checks on position. The hold variant adds a waiting time
 * before the drag, measured on the fake clock gNow. Other tests cover slots named in a layout and
 * a listener that removes its piece.
 */
#include "ButtonTestSupport.h"
#include "LogCapture.h"
#include "Extends/EventDecode/HoldEventDecoder.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/FollowNode.h"
#include "Extends/node/HoldAndFollowNode.h"
#include "Extends/utils/NodeHelper.h"
#include "app/OnStayIndexChangeAdapter.h"

#include <memory>
#include <tinyxml.h>

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// Stores each report as text such as "start 0>1", so one comparison checks kind, order and both
// indices.
struct IndexLog : IOnStayIndexChangeListener {
    std::vector<std::string> events;
    static IndexLog* make() { return autoreleased(new IndexLog()); }
    void onChangeStart(int from, int to) override { events.push_back("start " + std::to_string(from) + ">" + std::to_string(to)); }
    void onChangeFinished(int from, int to) override {
        events.push_back("finish " + std::to_string(from) + ">" + std::to_string(to));
    }
};

int64_t gNow = 0;
int64_t fakeNow() { return gNow; }

// Two 60 x 60 slots with lower left corners at (50, 200) and (300, 200), and
// a 40 x 40 piece anchored at its centre, resting at (100, 60).
class FollowTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        gNow = 0;
        // Static, like the layout scale below; TearDown takes the fake clock off again.
        HoldEventDecoder::setTimeSource(fakeNow);
        // Static, so it is pinned here and the layout test does not depend on what ran before.
        XMLFactory::setConvertScaleFactor(1.0f);
        slots = Array::create();
        for (float x : {50.0f, 300.0f}) {
            ElfNode* slot = place(ElfNode::create(), x, 200, 60, 60);
            scene->addChild(slot);
            slots->addObject(slot);
        }
    }
    void TearDown() override {
        HoldEventDecoder::setTimeSource(nullptr);
        TouchTest::TearDown();
    }
    template <class T>
    T* addPiece(T* piece, bool listen = true) {
        piece->setContentSize(Size(40, 40));
        piece->setAnchorPoint(Point(0.5f, 0.5f));
        // Positions in the scene count from the middle of the frame at (240, 160), so the screen
        // point (100, 60) is written as a difference.
        piece->setPosition(Point(100 - 240, 60 - 160));
        piece->setStayNodes(slots.get());
        // Skipped for tests in which the piece keeps its own listener or gets a special one.
        if (listen) piece->setOnStayIndexChangeListener(log.get());
        scene->addChild(piece);
        return piece;
    }
    // Picks the piece up at its centre and lets go at (x, y), moving in steps.
    void drag(float x, float y) {
        // The down is fixed at the starting place, so this works only for a piece that still rests
        // there. Later drags read the place with screen() instead.
        touch(0, 100, 60);
        touch(1, (100 + x) / 2, (60 + y) / 2);
        touch(1, x, y);
        touch(2, x, y);
    }
    Point screen(Node* n) { return NodeHelper::getPositionInScreen(n); }
    Node* slot(int i) { return static_cast<Node*>(slots->objectAtIndex(i)); }
    RefPtr<Array> slots;
    RefPtr<IndexLog> log{IndexLog::make()};
};

} // namespace

TEST_F(FollowTest, FirstTypeFliesToTheSlotUnderTheReleaseAndStaysBound) {
    FollowNode* piece = addPiece(FollowNode::create());
    EXPECT_EQ(piece->getPriorityLevel(), 64);
    touch(0, 100, 60);
    EXPECT_TRUE(piece->getCatched());
    touch(1, 200, 120);
    EXPECT_EQ(screen(piece), Point(200, 120)) << "the anchor sits under the finger";
    // Slot 1 covers x 300 to 360 and y 200 to 260, so this point is inside it.
    touch(1, 320, 230);
    touch(2, 320, 230);
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 0>1"}));
    step(40); // the half-second flight
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 0>1", "finish 0>1"}));
    // The index has changed by the end of the flight, and later reports start from it.
    EXPECT_EQ(piece->getCurrentStayIndex(), 1);
    EXPECT_NEAR(screen(piece).x, screen(slot(1)).x, 0.01);
    EXPECT_NEAR(screen(piece).y, screen(slot(1)).y, 0.01);
    // Bound: the slot moves, the piece follows on the next frame.
    static_cast<ElfNode*>(slot(1))->setPosition(Point(0, 0));
    // The binding is applied frame by frame; right after setPosition the piece would still be at
    // the old place.
    step();
    EXPECT_EQ(screen(piece), screen(slot(1)));
    // Picking it up again frees it.
    touch(0, screen(piece).x, screen(piece).y);
    EXPECT_TRUE(piece->getCatched());
    touch(2, screen(piece).x, screen(piece).y);
    step(40);
}

TEST_F(FollowTest, ReleasesOutsideEverySlotOrWithoutSlots) {
    FollowNode* piece = addPiece(FollowNode::create());
    // Both slots begin at y 200, so y 100 misses them whatever x is.
    drag(250, 100); // on no slot: slot 0
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 0>0"}));
    step(40);
    EXPECT_NEAR(screen(piece).x, screen(slot(0)).x, 0.01);

    // Nearest: the second slot's centre is nearer to where it was let go.
    log->events.clear();
    piece->setFollowType(FOLLOW_NEAREST);
    touch(0, screen(piece).x, screen(piece).y);
    // From (250, 150) the centre of slot 1 at (330, 230) is 80 away on both axes; that of slot 0
    // at (80, 230) is 170 away across.
    touch(1, 250, 150);
    touch(2, 250, 150);
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 0>1"}));
    step(40);

    // No slots: start and finish at once, indices unchanged.
    log->events.clear();
    // An empty array: there is nowhere to fly to, so no frame has to pass before the finish.
    piece->setStayNodes(Array::create());
    touch(0, screen(piece).x, screen(piece).y);
    touch(2, 20, 20);
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 1>1", "finish 1>1"}));
    // A down on the edge of the piece does not catch it.
    touch(0, 0, 0);
    touch(2, 0, 0);
    // Read afresh, because the piece has moved since the test began.
    Point at = screen(piece);
    // The piece is 40 wide and centred on its anchor, so 20 to the right is exactly its edge.
    touch(0, at.x + 20, at.y);
    EXPECT_FALSE(piece->getCatched());
    touch(2, at.x + 20, at.y);
}

TEST_F(FollowTest, StayRangesAreHitAreasAndAreCappedAtForty) {
    FollowNode* piece = addPiece(FollowNode::create());
    // One more than the 40 that are kept; the surplus is dropped with a log line and the rest
    // still count.
    float w[41], h[41];
    for (int i = 0; i < 41; ++i) w[i] = h[i] = 10;
    // Has to exist before the call whose message it is to catch.
    testing_support::LogCapture capture;
    piece->setStayRanges(w, h, 41);
    EXPECT_EQ(piece->getFollowDecoder()->getStayRangeCount(), 40);
    EXPECT_TRUE(capture.contains("only 40 kept"));
    // The same point hit slot 1 by its content in the first test. With the small range it misses,
    // and the choice falls back to slot 0.
    drag(320, 230); // inside slot 1's content, outside its 10 x 10 range
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 0>0"}));
    step(40);
}

// The scale back and the flight both run: the piece must not stay big.
TEST_F(FollowTest, HoldThenDragGrowsThenShrinksBackInTheSlot) {
    // Its own listener drives the shrink, so only the outcome is watched here.
    HoldAndFollowNode* piece = addPiece(HoldAndFollowNode::create(), false);
    piece->setHoldTime(500);
    touch(0, 100, 60);
    // The clock has not moved, so the hold has not fired and the piece must stay where it is.
    touch(1, 130, 60);
    EXPECT_EQ(screen(piece), Point(100, 60)) << "no drag before the hold";
    touch(2, 130, 60);
    touch(0, 100, 60);
    // One millisecond over, as the elapsed time has to exceed the hold time.
    gNow += 501;
    step();
    // Once the hold has fired the phase is over and moves drag the piece; the release below starts
    // a new hold phase.
    EXPECT_FALSE(piece->isHoldPhase());
    step(40);
    EXPECT_FLOAT_EQ(piece->getScale(), 2.0f);
    touch(1, 200, 150);
    EXPECT_EQ(screen(piece), Point(200, 150));
    // The up lies elsewhere than the last move, and the slot is chosen by the point of the up.
    touch(2, 320, 230);
    EXPECT_TRUE(piece->isHoldPhase());
    step(40);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    EXPECT_EQ(piece->getCurrentStayIndex(), 1);
    EXPECT_NEAR(screen(piece).x, screen(slot(1)).x, 0.01);
}

TEST_F(FollowTest, LayoutSlotsByNameInTheSecondPass) {
    // One character over the limit of 79.
    std::string longName(80, 'n');
    std::string ranges;
    // One range over the cap of 40, so exactly one is reported as ignored.
    for (int i = 0; i < 41; ++i) ranges += "{10,10}";
    // The piece stands before a and b, so its slot names can be resolved only after the whole tree
    // is built. CurrentStayIndex has to wait for the same reason.
    std::string xml = "<ElfNode Visible=\"true\" Scale=\"1,1\" Size=\"480,320\" AnchorPosition=\"0.5,0.5\">"
                      "<FollowNode FullName=\"piece\" FollowType=\"FIRST\" StayRanges=\"{30,30}\" AnimateTime=\"250\" "
                      "CurrentStayIndex=\"1\" StayNodesByName=\"{a}{missing}{" + longName + "}{b}\" Size=\"40,40\" "
                      "Visible=\"true\" Scale=\"1,1\" AnchorPosition=\"0.5,0.5\"/>"
                      "<ElfNode FullName=\"a\" Size=\"60,60\" Position=\"-100,50\" Visible=\"true\" Scale=\"1,1\"/>"
                      "<ElfNode FullName=\"b\" Size=\"60,60\" Position=\"100,50\" Visible=\"true\" Scale=\"1,1\"/>"
                      "<HoldAndFollowNode FullName=\"held\" HoldTime=\"300\" Visible=\"true\" Scale=\"1,1\" "
                      "StayRanges=\"" + ranges + "\"/>"
                      "</ElfNode>";
    testing_support::LogCapture capture;
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "follow.xml"));
    RefPtr<NodeSet> set(XMLFactory::getInstance()->createWithElement(doc->RootElement()));
    ASSERT_NE(set, nullptr);
    scene->addChild(set->getRootCCNode());
    FollowNode* piece = set->getFollowNode("piece");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getFollowType(), FOLLOW_FIRST);
    EXPECT_EQ(piece->getFollowDecoder()->getStayRangeCount(), 1);
    EXPECT_FLOAT_EQ(piece->getAnimateTime(), 0.25f);
    // Skipped names leave no gap: a becomes slot 0 and b slot 1, which is why index 1 leads to b
    // below.
    ASSERT_EQ(piece->getFollowDecoder()->getStayNodes()->count(), 2u) << "unknown and overlong names skipped";
    EXPECT_TRUE(capture.contains("slot name longer than 79"));
    EXPECT_EQ(piece->getCurrentStayIndex(), 1) << "taken once the slots are known";
    // One frame lets the binding move the piece onto its slot.
    step();
    EXPECT_EQ(screen(piece), screen(set->getElfNode("b")));
    HoldAndFollowNode* held = set->getHoldAndFollowNode("held");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getHoldTime(), 300);
    EXPECT_EQ(held->getFollowDecoder()->getStayRangeCount(), 40);
    EXPECT_TRUE(capture.contains("1 stay ranges beyond 40 ignored"));
    EXPECT_FLOAT_EQ(held->getHoldScale(), 2.0f) << "absent settings keep the node's own";
    EXPECT_EQ(held->getFollowType(), FOLLOW_NEAREST) << "no FollowType: nearest";
    // The lookup for follow nodes finds the hold variant too.
    EXPECT_EQ(set->getFollowNode("held"), held);
}

TEST_F(FollowTest, AListenerThatRemovesThePieceEndsTheGesture) {
    struct Remover : IOnStayIndexChangeListener {
        // A plain pointer that keeps nothing alive, so it does not disturb the count checked at
        // the end.
        Node* node = nullptr;
        void onChangeStart(int, int) override { node->removeFromParent(); }
        void onChangeFinished(int, int) override {}
    };
    FollowNode* piece = addPiece(FollowNode::create(), false);
    RefPtr<Remover> remover(autoreleased(new Remover()));
    remover->node = piece;
    piece->setOnStayIndexChangeListener(remover.get());
    // Keeps the piece alive after it leaves the scene, so that it can still be examined.
    RefPtr<FollowNode> watch(piece);
    drag(320, 230);
    // Frames after the removal give any leftover flight or binding a chance to show itself.
    step(3);
    EXPECT_EQ(piece->getParent(), nullptr);
    // A higher count would mean that an action, the scene or the touch handling still holds the
    // piece.
    EXPECT_EQ(piece->retainCount(), 1u) << "only the test holds it";
}
