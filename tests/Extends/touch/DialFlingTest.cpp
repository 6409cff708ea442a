/*
 * Plays touches on a rotating dial and on a fling pad and checks rotations, stop indices, stroke
 * lengths and speeds. In both, phase 0 is a down, 1 a move and 2 an up. A dial's snap runs as an
 * action after the up, so a test has to step frames before it reads the final angle. The fling
 * tests swap the decoder's clock for gNow and advance it by hand between touches. One test builds
 * dials from XML instead and checks how the attributes are read.
 */
#include "TouchTestSupport.h"
#include "LogCapture.h"
#include "Extends/EventDecode/GestureEventDecoder.h"
#include "Extends/converter/CircleNodeConverter.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/CircleNode.h"

#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// Milliseconds; it moves only when a test adds to it, which makes the speeds exact.
int64_t gNow = 0;
int64_t fakeNow() { return gNow; }

// A 200 x 200 dial centred in the 480 x 320 frame, at world (240, 160).
class DialTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        dial = CircleNode::create();
        dial->setContentSize(Size(200, 200));
        dial->setAnchorPoint(Point(0.5f, 0.5f));
        // No position is set: a child of the scene at its origin sits in the middle of the frame.
        scene->addChild(dial);
        step();
    }
    // A world point at angle degrees (counter-clockwise from the right) and radius r from the centre.
    static Point at(float degrees, float r = 60) {
        const float a = degrees * float(M_PI) / 180.0f;
        // Angles here grow counter-clockwise while the node's rotation grows clockwise, so a
        // finger going from at(0) to at(5) turns the dial by -5.
        return Point(240 + r * std::cos(a), 160 + r * std::sin(a));
    }
    void touchAt(int phase, const Point& p) { touch(phase, p.x, p.y); }
    CircleNode* dial = nullptr;
};

// The stroke's totals first, then its speeds per second.
struct Fling {
    float tx, ty, sx, sy;
};
struct FlingRecorder : IOnFling {
    std::vector<Fling> flings;
    void onFling(float tx, float ty, float sx, float sy) override { flings.push_back({tx, ty, sx, sy}); }
};

} // namespace

TEST_F(DialTest, TurnsWithTheFingerIgnoresJumpsAndClamps) {
    EXPECT_EQ(dial->getMinRotate(), -180);
    EXPECT_EQ(dial->getMaxRotate(), 180);
    EXPECT_EQ(dial->getPriorityLevel(), 128);
    touchAt(0, at(0));
    EXPECT_TRUE(dial->isSelelced());
    touchAt(1, at(5)); // counter-clockwise: a negative rotation
    EXPECT_NEAR(dial->getRotation(), -5, 0.01);
    // The last point is kept in the node space of its report; the dial has
    // turned since, so the next report is measured against the turned space.
    const float before = dial->getRotation();
    // World angle 30 is 25 on a dial turned by 5, which is 20 from the kept angle 5 and so a jump.
    touchAt(1, at(5 - 5 + 30)); // far more than 10 degrees from the last point: nothing turns
    EXPECT_NEAR(dial->getRotation(), before, 0.01);
    // The jump still replaced the last point. World 34 is 29 on the dial, 4 from 25; measured from
    // the old 5 it would have been a jump again.
    touchAt(1, at(5 - 5 + 30 + 4)); // measured from the point that moved
    EXPECT_NEAR(dial->getRotation(), before - 4, 0.01);
    // Outside the content square (strictly): not handled, nothing changes.
    const float r = dial->getRotation();
    // The square reaches from 140 to 340, so this point lies exactly on the edge.
    touch(1, 340, 160);
    EXPECT_NEAR(dial->getRotation(), r, 0.01);
    touchAt(2, at(34));
    EXPECT_FALSE(dial->isSelelced());

    // Limits: the maximum is tested first.
    dial->setRotation(0);
    dial->setMinRotate(-3);
    dial->setMaxRotate(2);
    touchAt(0, at(0));
    // Eight degrees is below the jump limit and would turn the dial to -8; the minimum holds it at
    // -3.
    touchAt(1, at(8));
    EXPECT_NEAR(dial->getRotation(), -3, 0.01);
    // Small clockwise moves, because one large move would count as a jump and turn nothing. The
    // rotation rises until the maximum of 2 stops it.
    for (float a = 3; a >= -30; a -= 5) touchAt(1, at(a));
    EXPECT_NEAR(dial->getRotation(), 2, 0.01);
    touchAt(2, at(-30));
    EXPECT_EQ(dial->getStayIndex(), 0) << "no stop angles: the index becomes 0";
}

TEST_F(DialTest, SnapsToTheNearestStopAndADownStopsTheSnap) {
    dial->setAnimateTime(0.25f);
    dial->addStayRotates(0);
    dial->addStayRotates(90);
    dial->addStayRotates(-90);
    // Set from code, the index turns the dial at once, without a snap action: index 1 is the stop
    // at 90.
    dial->setStayIndex(1);
    EXPECT_FLOAT_EQ(dial->getRotation(), 90);
    dial->setStayIndex(9); // stored, nothing turns
    EXPECT_EQ(dial->getStayIndex(), 9);
    EXPECT_FLOAT_EQ(dial->getRotation(), 90);
    dial->setRotation(-80);
    touchAt(0, at(0));
    // Turns from -80 to -83, which is 7 from the stop at -90 and 83 from the one at 0, so the up
    // picks index 2.
    touchAt(1, at(3));
    touchAt(2, at(3));
    EXPECT_EQ(dial->getStayIndex(), 2);
    ASSERT_NE(dial->getActionByTag(RotateEventDecoder::kSnapActionTag), nullptr);
    // Enough frames for the quarter second snap to finish and its action to leave the node.
    step(30);
    EXPECT_NEAR(dial->getRotation(), -90, 0.01);
    EXPECT_EQ(dial->getActionByTag(RotateEventDecoder::kSnapActionTag), nullptr);

    // Between two stops, so that the up has a snap to start and the next down has one to
    // interrupt.
    dial->setRotation(-40);
    touchAt(0, at(0));
    touchAt(2, at(0));
    ASSERT_NE(dial->getActionByTag(RotateEventDecoder::kSnapActionTag), nullptr);
    touchAt(0, at(0));
    EXPECT_EQ(dial->getActionByTag(RotateEventDecoder::kSnapActionTag), nullptr) << "a new turn stops the snap";
    touchAt(2, at(0));
}

TEST_F(DialTest, NearestStopNormalisesAndPrefersTheEarlierOnATie) {
    RotateEventDecoder* d = dial->getRotateDecoder();
    // Index 0 is also the answer when there is no stop at all, so a caller must not take it as
    // proof that one exists.
    EXPECT_EQ(d->findNearIndex(50), 0) << "empty list";
    // 90 lies 90 from both 0 and 180, and the earlier wins. 190 becomes -170, 10 from -160. -300
    // becomes 60, which is 40 from 100 and 60 from 0. 180 becomes -180 and meets that stop
    // exactly.
    struct Case {
        std::vector<float> stops;
        float r;
        int index;
    } cases[] = {{{0, 180}, 90, 0}, {{170, -160}, 190, 1}, {{0, 100}, -300, 1}, {{-180, 10}, 180, 0}, {{5}, 1e9f, 0}};
    for (const Case& c : cases) {
        // Adding appends, so the stops of the previous case have to go first.
        dial->clearStayRotates();
        for (float s : c.stops) dial->addStayRotates(s);
        EXPECT_EQ(d->findNearIndex(c.r), c.index) << c.r;
    }
    // The range is half open, with -180 inside and 180 outside: -181 + 360 = 179 and 540 - 720 =
    // -180.
    EXPECT_FLOAT_EQ(RotateEventDecoder::normalize(180), -180);
    EXPECT_FLOAT_EQ(RotateEventDecoder::normalize(-181), 179);
    EXPECT_FLOAT_EQ(RotateEventDecoder::normalize(540), -180);
    // The list handed out is a copy.
    std::vector<float> copy = dial->getStayRotates();
    copy.push_back(1);
    // One stop is left from the last case; the value pushed onto the copy does not reach the dial.
    EXPECT_EQ(dial->getStayRotates().size(), 1u);
}

TEST_F(DialTest, ChildrenStayUpright) {
    ElfNode* label = ElfNode::create();
    dial->addChild(label);
    // The child gets the negated rotation, so the two cancel out. The touches below check that a
    // turn by finger keeps this up as well as a call from code.
    dial->setRotation(30);
    EXPECT_FLOAT_EQ(label->getRotation(), -30);
    touchAt(0, at(0));
    touchAt(1, at(-6));
    EXPECT_NEAR(label->getRotation(), -dial->getRotation(), 0.001);
    touchAt(2, at(-6));
}

TEST_F(DialTest, ElementReadsStopsTimeAndIndexLast) {
    // Rotate 10 and StayIndex 1 contradict each other on purpose, so the final angle tells which
    // was applied last. AnimateTime is in milliseconds, while the node holds seconds: 500 becomes
    // 0.5.
    std::string xml = R"(<manifest>
        <CircleNode FullName="d" StayRotates="0,90,-90.5" AnimateTime="500" StayIndex="1" Rotate="10" Size="100,100"/>
        <CircleNode FullName="one" StayRotates="5" MinRotate="-20" MaxRotate="20"/>
    </manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "dial.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    // Holds the root while the dials found through the set are examined.
    RefPtr<Ref> keep(set->getRootObject());
    CircleNode* d = set->getCircleNode("d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getStayRotates(), (std::vector<float>{0, 90, -90.5f}));
    EXPECT_FLOAT_EQ(d->getAnimateTime(), 0.5f);
    EXPECT_FLOAT_EQ(d->getRotation(), 90) << "the index wins over the common rotation";
    EXPECT_EQ(d->getMinRotate(), -180) << "a missing limit leaves the dial free";
    CircleNode* one = set->getCircleNode("one");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->getStayRotates().empty()) << "one character is no list";
    EXPECT_EQ(one->getMinRotate(), -20);
    EXPECT_EQ(one->getMaxRotate(), 20);
    // Reading ends at the first entry that is not a number and keeps those before it, so the 4 is
    // lost.
    EXPECT_EQ(CircleNodeConverter::readStayRotates("1,2,x,4"), (std::vector<float>{1, 2}));
    EXPECT_TRUE(CircleNodeConverter::readStayRotates("zz").empty());
}

class FlingTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // Starts well away from -1, the down time that means no stroke is running.
        gNow = 10000;
        GestureEventDecoder::setTimeSource(fakeNow);
        pad = touchNode(100, 100, 200, 100, GestureEventDecoder::create(&recorder, nullptr));
        scene->addChild(pad);
        step();
    }
    void TearDown() override {
        // The time source is static, so the fake clock must not stay behind for later tests.
        GestureEventDecoder::setTimeSource(nullptr);
        TouchTest::TearDown();
    }
    FlingRecorder recorder;
    TouchNode* pad = nullptr;
};

TEST_F(FlingTest, ReportsTotalsAndSpeedsOfStrokesThatBeganOnIt) {
    touch(0, 120, 150);
    gNow += 100;
    touch(1, 150, 140);
    gNow += 100;
    touch(2, 180, 130);
    ASSERT_EQ(recorder.flings.size(), 1u);
    // From (120, 150) to (180, 130) is 60 and -20 in 200 ms; times 1000 / 200 that makes 300 and
    // -100 per second.
    EXPECT_FLOAT_EQ(recorder.flings[0].tx, 60);
    EXPECT_FLOAT_EQ(recorder.flings[0].ty, -20);
    EXPECT_FLOAT_EQ(recorder.flings[0].sx, 300);
    EXPECT_FLOAT_EQ(recorder.flings[0].sy, -100);

    // Begun outside: an up anywhere reports nothing.
    touch(0, 20, 20);
    touch(2, 150, 150);
    EXPECT_EQ(recorder.flings.size(), 1u);
    auto* d = static_cast<GestureEventDecoder*>(pad->getEventDecoder());
    // The down outside left no start time, and without one the up has nothing to measure.
    EXPECT_EQ(d->getDownTime(), -1);
}

// A release inside the down's millisecond: infinitely fast in the stroke's
// direction, 0 on an axis that did not move, never NaN.
TEST_F(FlingTest, AStrokeWithinOneMillisecondHasNoNaNSpeed) {
    // gNow stands still through the whole stroke, so the elapsed time is 0.
    touch(0, 120, 150);
    touch(1, 100 + 60, 150);
    touch(2, 100 + 60, 150);
    ASSERT_EQ(recorder.flings.size(), 1u);
    EXPECT_EQ(recorder.flings[0].sx, std::numeric_limits<float>::infinity());
    EXPECT_EQ(recorder.flings[0].sy, 0);
    EXPECT_EQ(GestureEventDecoder::speedOf(-5, 0), -std::numeric_limits<float>::infinity());
    // A plain 0 / 0 would be NaN, so an axis without movement needs its own answer.
    EXPECT_EQ(GestureEventDecoder::speedOf(0, 0), 0);
    EXPECT_FLOAT_EQ(GestureEventDecoder::speedOf(10, 500), 20);
}
