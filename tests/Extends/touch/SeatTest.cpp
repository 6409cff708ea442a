/*
 * Tests pieces that are picked up by holding, dragged, and dropped into seats. A press becomes a
 * pick-up once the hold time has passed on the fake clock and a frame runs; the release then
 * chooses a seat, the piece flies there and ends as the seat's child. Piece and seat refer to each
 * other, the piece through its seat list and current seat, the seat through its occupant, and many
 * tests check that both sides agree. The logged states follow the gesture: 0 at the pick-up, 1 for
 * each move, 2 at the drop, 3 once settled.
 */
#include "TouchTestSupport.h"
#include "LogCapture.h"
#include "Extends/EventDecode/HFDecoder.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/HFNode.h"
#include "Extends/node/STNode.h"
#include "Extends/utils/NodeHelper.h"

#include <tinyxml.h>

#include <memory>

#include <deque>
#include <vector>

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// Milliseconds; moving it does nothing until a frame runs, because the hold is checked in the
// frame.
int64_t gNow = 0;
int64_t fakeNow() { return gNow; }

// Writes down its states (and where it was when each came).
struct Piece : HFNode {
    std::vector<int>* log = nullptr;
    static Piece* make(std::vector<int>* log) {
        auto* p = new Piece();
        p->init();
        p->log = log;
        return autoreleased(p);
    }
    // The state is logged before the base class reacts to it, and log may be null for a piece
    // whose states do not matter.
    void onState(OnStateType s) override {
        if (log) log->push_back(s);
        HFNode::onState(s);
    }
};

class SeatTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        gNow = 1000;
        HoldEventDecoder::setTimeSource(fakeNow);
        // The binder is the parent a held piece moves to in the first test; seats and pieces
        // otherwise start on the board.
        binder = ElfNode::create();
        binder->setContentSize(Size(480, 320));
        scene->addChild(binder, 5);
        board = ElfNode::create();
        board->setContentSize(Size(480, 320));
        scene->addChild(board);
    }
    void TearDown() override {
        HoldEventDecoder::setTimeSource(nullptr);
        TouchTest::TearDown();
    }
    // A state log that outlives the test body: pieces still report while the
    // scene is torn down after it.
    std::vector<int>& newLog() {
        logs.emplace_back();
        return logs.back();
    }
    // A deque, because appending to it leaves references to its existing elements valid. A vector
    // could move the logs that earlier pieces still point to.
    std::deque<std::vector<int>> logs;
    // A 60 x 60 seat centred at world (x, y).
    STNode* seat(float x, float y) {
        STNode* s = STNode::create();
        s->setContentSize(Size(60, 60));
        s->setAnchorPoint(Point(0.5f, 0.5f));
        // Child positions count from the centre of the 480 x 320 board, so world (300, 100)
        // becomes (60, -60).
        s->setPosition(Point(x - 240, y - 160));
        board->addChild(s);
        return s;
    }
    // A 40 x 40 piece centred at world (x, y), holding after 100 ms.
    Piece* piece(float x, float y, std::vector<int>* log) {
        Piece* p = Piece::make(log);
        p->setContentSize(Size(40, 40));
        p->setAnchorPoint(Point(0.5f, 0.5f));
        p->setPosition(Point(x - 240, y - 160));
        p->setHoldTime(100);
        p->setAnimateTime(200); // milliseconds
        board->addChild(p);
        return p;
    }
    // Press at (x, y), wait out the hold, drag in steps to (tx, ty), release.
    void drag(float x, float y, float tx, float ty) {
        touch(0, x, y);
        // 150 ms is past the 100 ms hold, so the step that follows picks the piece up before the
        // first move.
        gNow += 150;
        step();
        // Four equal steps, so a drag adds four 1 states. From x 100 to 290 they fall at 147.5,
        // 195, 242.5 and 290.
        for (int i = 1; i <= 4; ++i) touch(1, x + (tx - x) * i / 4, y + (ty - y) * i / 4);
        touch(2, tx, ty);
    }
    static Point screen(Node* n) { return NodeHelper::getPositionInScreen(n); }
    ElfNode* binder = nullptr;
    ElfNode* board = nullptr;
};

} // namespace

TEST_F(SeatTest, PickUpIntoTheBinderDragDropAndSettleInTheSeat) {
    std::vector<int>& states = newLog();
    STNode* s0 = seat(100, 100);
    STNode* s1 = seat(300, 100);
    Piece* p = piece(100, 240, &states);
    p->addSeat(s0);
    p->addSeat(s1);
    p->setFingerBinder(binder);
    EXPECT_EQ(p->getGoingType(), HFNode::kOrderInSize);
    EXPECT_FLOAT_EQ(p->getHoldScale(), 1.5f);
    step();
    touch(0, 100, 240);
    gNow += 150;
    step(); // the hold fires in the frame: picked up
    ASSERT_EQ(states, (std::vector<int>{0}));
    // The piece has changed parent, yet its screen position must stay the same, so its local
    // position has to be converted on the way.
    EXPECT_EQ(p->getParent(), binder);
    EXPECT_EQ(p->getZOrder(), 9999);
    EXPECT_NEAR(screen(p).x, 100, 0.01);
    EXPECT_NEAR(screen(p).y, 240, 0.01);
    // The reparented piece left and re-entered the dispatcher: the drag goes on.
    touch(1, 200, 170);
    touch(1, 300, 110);
    EXPECT_NEAR(screen(p).x, 300, 0.01);
    EXPECT_NEAR(screen(p).y, 110, 0.01);
    touch(2, 300, 110);
    // One 1 for each of the two moves, then 2 from the release. State 3 is absent because no frame
    // has run since the drop.
    ASSERT_EQ(states, (std::vector<int>{0, 1, 1, 2}));
    // The seat is claimed at the release, while the piece is still in flight. Seat state 0 means
    // occupied and 1 means free.
    EXPECT_EQ(s1->getHFNode(), p);
    EXPECT_EQ(s1->getStateType(), 0);
    EXPECT_EQ(p->getCurrentSeat(), s1);
    // Thirty frames outlast the 200 ms flight.
    step(30);
    EXPECT_EQ(states.back(), 3);
    EXPECT_EQ(p->getParent(), s1);
    // The origin of the seat is its centre, so the settled piece sits in the middle, and the 1.5
    // hold scale is gone again.
    EXPECT_EQ(p->getPosition(), Point(0, 0));
    EXPECT_NEAR(p->getScale(), 1, 0.01);
    EXPECT_EQ(p->getDisplayedColor(), Color3B(255, 255, 255));

    // Picked up again: the seat is emptied.
    states.clear();
    // The piece now lies at the seat's centre, so the press goes there and not to where the piece
    // began.
    touch(0, 300, 100);
    gNow += 150;
    step();
    EXPECT_EQ(states, (std::vector<int>{0}));
    EXPECT_EQ(s1->getHFNode(), nullptr);
    EXPECT_EQ(s1->getStateType(), 1);
    EXPECT_EQ(p->getPreviousSeat(), s1);
    touch(2, 300, 100);
}

// Removing a piece mid-flight ends the flight without putting it back into the seat.
TEST_F(SeatTest, APieceRemovedInFlightStaysRemoved) {
    std::vector<int>& states = newLog();
    STNode* s0 = seat(100, 100);
    Piece* p = piece(300, 240, &states);
    p->addSeat(s0);
    step();
    // The drop at (320, 200) is over no seat, so the piece flies to the first one in its list;
    // that long flight is what gets interrupted.
    drag(300, 240, 320, 200);
    ASSERT_EQ(states.back(), 2);
    // Holds the piece past its removal, so that its parent and states can still be read.
    RefPtr<Piece> keep(p);
    p->removeFromParentAndCleanup(true);
    step(30);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(states.back(), 2);
}

TEST_F(SeatTest, NoEligibleSeatSettlesInPlaceAndTurnsBlue) {
    std::vector<int>& states = newLog();
    STNode* s0 = seat(100, 100);
    // The only seat is locked, which leaves the piece nowhere to go.
    s0->setIsLocked(true);
    Piece* p = piece(300, 240, &states);
    p->addSeat(s0);
    step();
    drag(300, 240, 320, 200);
    // With no flight to wait for, 3 follows 2 within the release itself, before any further frame.
    EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 1, 1, 2, 3}));
    EXPECT_EQ(p->getParent(), board);
    EXPECT_EQ(p->getDisplayedColor(), Color3B(0, 0, 255));
    EXPECT_EQ(s0->getHFNode(), nullptr);
}

TEST_F(SeatTest, ADropDisplacesAnEqualPieceOnlyWithAutoGrab) {
    for (bool autoGrab : {true, false}) {
        SCOPED_TRACE(autoGrab ? "auto grab" : "no auto grab");
        // Each round builds its seats and pieces at the same places, so those of the round before
        // have to go first.
        board->removeAllChildren();
        std::vector<int>& a = newLog();
        std::vector<int>& b = newLog();
        STNode* home = seat(100, 100);
        STNode* target = seat(300, 100);
        Piece* sitter = piece(300, 100, &a);
        sitter->addSeat(home);
        sitter->addSeat(target);
        // The link has two sides, and neither call is relied on to set the other: the piece gets
        // its seat, then the seat gets its piece.
        sitter->setCurrentSeat(target);
        target->setHFNode(sitter);
        Piece* mover = piece(100, 100, &b);
        mover->addSeat(home);
        mover->addSeat(target);
        mover->setCurrentSeat(home);
        home->setHFNode(mover);
        mover->setAutoGrab(autoGrab);
        mover->setGoingType(HFNode::kNearest);
        step();
        // The drop point (290, 110) is about 14 points from target and about 190 from home, so
        // target is the nearest seat in both rounds; only the auto grab decides whether its
        // occupant gives way.
        drag(100, 100, 290, 110);
        EXPECT_EQ(mover->getGrabLevel(), 0) << "raised only during the drop";
        if (autoGrab) {
            EXPECT_EQ(target->getHFNode(), mover);
            EXPECT_EQ(home->getHFNode(), sitter) << "the displaced piece takes the seat the other came from";
            // The displaced piece is picked up and dropped by the code, not by a finger, so there
            // is a 0 and a 2 but no 1.
            EXPECT_EQ(a, (std::vector<int>{0, 2}));
            EXPECT_TRUE(sitter->getAutoGrab()) << "restored";
        } else {
            EXPECT_EQ(target->getHFNode(), sitter);
            EXPECT_EQ(home->getHFNode(), mover) << "the nearest eligible seat is the one it left";
            EXPECT_TRUE(a.empty());
        }
        // Lets the flights finish before the next round clears the board.
        step(30);
    }
}

TEST_F(SeatTest, SeatChoiceNearestTieOrderAndTheFirstSeatFallback) {
    STNode* left = seat(100, 100);
    STNode* right = seat(300, 100);
    Piece* p = piece(200, 200, nullptr);
    p->addSeat(left);
    p->addSeat(right);
    step();
    // From (200, 200) both seats are 100 across and 100 down, about 141 points away.
    EXPECT_EQ(p->getGoingSeatByNearest(), left) << "a tie goes to the earlier seat";
    EXPECT_EQ(p->getGoningSeatByOrderInSize(), left) << "over no seat: the first one, untested";
    // World (300, 100), the centre of the right seat, so the test for being over a seat now finds
    // it.
    p->setPosition(Point(300 - 240, 100 - 160));
    EXPECT_EQ(p->getGoningSeatByOrderInSize(), right);
    left->setIsLocked(true);
    // World (240, 160) is over neither seat. The order rule then falls back to the first seat and
    // gives up because that one is locked, while the nearest rule passes over it and takes the
    // right one.
    p->setPosition(Point(0, 0));
    EXPECT_EQ(p->getGoningSeatByOrderInSize(), nullptr);
    EXPECT_EQ(p->getGoingSeatByNearest(), right);
    p->setGoingSeat(seat(10, 10)); // not one of its seats
    EXPECT_EQ(p->getGoingSeat(), nullptr);
    // The capture starts after the refused setGoingSeat, so that call is not part of the count
    // below.
    testing_support::LogCapture log;
    p->addSeat(nullptr);
    p->removeSeat(99);
    p->removeSeat(-1);
    EXPECT_EQ(p->getSeatByIndex(99), nullptr);
    EXPECT_EQ(p->getSeatByIndex(-1), nullptr);
    EXPECT_EQ(p->getSeatsNum(), 2);
    p->removeSeat(0);
    EXPECT_EQ(p->getSeatByIndex(0), right);
    p->removeSeat(right);
    EXPECT_EQ(p->getSeatsNum(), 0);
    // Five calls with a bad seat or index were captured, but three lines are expected: a lookup
    // with a bad index answers null without this log.
    EXPECT_EQ(log.count("HFNode:"), 3);
}

// A seat keeps its piece without a reference: a piece that goes away clears it.
TEST_F(SeatTest, AFreedPieceLeavesNoDanglingOccupant) {
    STNode* s = seat(100, 100);
    {
        RefPtr<HFNode> p(HFNode::create());
        s->setHFNode(p.get());
        p->setCurrentSeat(s);
    }
    step(); // the pool lets go of it
    EXPECT_EQ(s->getHFNode(), nullptr);
    EXPECT_EQ(s->getStateType(), 1);
    HFNode* other = HFNode::create();
    board->addChild(other);
    {
        // The opposite direction: here the seat is freed while its occupant lives on, and the
        // piece must drop its current seat.
        RefPtr<STNode> gone(STNode::create());
        gone->setHFNode(other);
        other->setCurrentSeat(gone.get());
    }
    step();
    EXPECT_EQ(other->getCurrentSeat(), nullptr);
}

TEST_F(SeatTest, PopSendsTheOccupantToAnotherSeat) {
    std::vector<int>& states = newLog();
    STNode* s0 = seat(100, 100);
    STNode* s1 = seat(300, 100);
    Piece* p = piece(300, 100, &states);
    p->addSeat(s0);
    p->addSeat(s1);
    p->setGoingType(HFNode::kNearest);
    s1->setHFNode(p);
    p->setCurrentSeat(s1);
    // The piece lies right on s1, so without the lock the nearest rule would choose the same seat
    // again.
    s1->setIsLocked(true);
    s1->setPopHFNode();
    // As with a displaced piece, a pop runs the pick-up and the drop without a finger, and s0 is
    // claimed before the flight ends.
    EXPECT_EQ(states, (std::vector<int>{0, 2}));
    EXPECT_EQ(s1->getHFNode(), nullptr);
    EXPECT_EQ(s0->getHFNode(), p);
    EXPECT_TRUE(p->getAutoGrab());
    step(30);
    EXPECT_EQ(p->getParent(), s0);
}

TEST_F(SeatTest, ADecoderOnANodeThatIsNoPieceLogsAndStaysQuiet) {
    testing_support::LogCapture log;
    HFDecoder* d = HFDecoder::create();
    TouchNode* plain = touchNode(0, 0, 100, 100, d);
    EXPECT_TRUE(log.contains("HFDecoder's delegate must be IOnState!"));
    // With no hold time the pick-up is due at once, so the touches below run the whole gesture on
    // a decoder that has no piece to report to.
    d->setHoldTime(0);
    scene->addChild(plain);
    step();
    touch(0, 50, 50);
    touch(1, 60, 60);
    touch(2, 60, 60);
}

TEST_F(SeatTest, ElementsLinkSeatsBinderAndOccupantsByName) {
    // Seat a names p before p's element appears, so names can be linked only after the elements
    // exist. In p's seat list one name does not exist and one is a plain node, not a seat; both
    // are to be left out.
    std::string xml = R"(<manifest>
        <ElfNode FullName="binder"/>
        <STNode FullName="a" IsLocked="true" CurrentHFNode="p"/>
        <STNode FullName="b"/>
        <HFNode FullName="p" HoldTime="300" HoldScale="2" AnimateTime="400" AutoGrab="true" GrabLevel="2"
                GoingType="Nearest" SeatNodesByName="{a}{nothere}{binder}{b}" FingerBinderByName="binder"
                CurrentSeatByName="a"/>
        <HFNode FullName="q" GoingType="nearest" SeatNodesByName="{}"/>
    </manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "seats.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<Ref> keep(set->getRootObject());
    HFNode* p = set->getHFNode("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getHoldTime(), 300);
    EXPECT_FLOAT_EQ(p->getHoldScale(), 2);
    EXPECT_FLOAT_EQ(p->getAnimateTime(), 400);
    EXPECT_EQ(p->getGrabLevel(), 2);
    // "Nearest" reads as 0, while the lower-case spelling on q gives 1.
    EXPECT_EQ(p->getGoingType(), 0);
    ASSERT_EQ(p->getSeatsNum(), 2);
    // The two seats that remain keep the order in which they were written.
    EXPECT_EQ(p->getSeatByIndex(0), set->getSTNode("a"));
    EXPECT_EQ(p->getSeatByIndex(1), set->getSTNode("b"));
    EXPECT_EQ(p->getFingerBinder(), set->getElfNode("binder"));
    // A document may put a piece into a locked seat; the lock does not undo the link on either
    // side.
    EXPECT_EQ(p->getCurrentSeat(), set->getSTNode("a"));
    EXPECT_TRUE(set->getSTNode("a")->getIsLocked());
    EXPECT_EQ(set->getSTNode("a")->getHFNode(), p);
    EXPECT_EQ(set->getHFNode("q")->getGoingType(), 1) << "case-sensitive";
    EXPECT_EQ(set->getHFNode("q")->getSeatsNum(), 0);
    // Lookup is by type as well as by name: p exists, but it is not a seat.
    EXPECT_EQ(set->getSTNode("p"), nullptr);
}

// A settled piece is its seat's child while its seat list holds that seat:
// thrown away with their tree, both go, and a seat elsewhere that named the
// piece its occupant is left free rather than pointing at a freed piece.
TEST_F(SeatTest, APieceSettledInItsSeatGoesWithItsTree) {
    // The destructors set flags that live outside the objects, so the test can see that they were
    // really destroyed without touching freed memory.
    struct Seat : STNode {
        bool* gone = nullptr;
        ~Seat() override { *gone = true; }
    };
    struct GonePiece : HFNode {
        bool* gone = nullptr;
        ~GonePiece() override { *gone = true; }
    };
    bool seatGone = false, pieceGone = false;
    // A separate parent for the seat and the piece, so both can be thrown away while the board and
    // its seat stay.
    ElfNode* room = ElfNode::create();
    room->setContentSize(Size(480, 320));
    scene->addChild(room);
    auto* s = new Seat();
    s->init();
    s->gone = &seatGone;
    autoreleased(s);
    s->setContentSize(Size(60, 60));
    s->setAnchorPoint(Point(0.5f, 0.5f));
    s->setPosition(Point(100 - 240, 100 - 160));
    room->addChild(s);
    auto* p = new GonePiece();
    p->init();
    p->gone = &pieceGone;
    autoreleased(p);
    p->setContentSize(Size(40, 40));
    p->setAnchorPoint(Point(0.5f, 0.5f));
    p->setPosition(Point(300 - 240, 240 - 160));
    p->setHoldTime(100);
    p->setAnimateTime(200);
    room->addChild(p);
    STNode* elsewhere = seat(400, 300); // on the board, which stays
    p->addSeat(s);
    p->addSeat(elsewhere);
    step();
    // (110, 100) is inside the seat, which spans x 70 to 130, so the piece settles there and
    // becomes its child.
    drag(300, 240, 110, 100);
    step(30);
    ASSERT_EQ(p->getParent(), s);
    ASSERT_EQ(s->getHFNode(), p);
    elsewhere->setHFNode(p); // as a document's "CurrentHFNode" may name it

    // p is a child of s, and s is in p's seat list. Counted references both ways, if nothing broke
    // them, would keep both alive and leave the flags false.
    room->removeFromParentAndCleanup(true);
    step(); // the pool lets go
    EXPECT_TRUE(pieceGone);
    EXPECT_TRUE(seatGone);
    EXPECT_EQ(elsewhere->getHFNode(), nullptr);
    EXPECT_EQ(elsewhere->getStateType(), 1);
}
