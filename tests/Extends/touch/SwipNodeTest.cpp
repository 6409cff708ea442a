/*
 * Tests a strip that follows the finger and, once released, glides to one of its stay points. The
 * release position, plus an offset projected from the speed and length of the drag, decides the
 * target, at most one point past the nearest. The listener hears a start when the target is chosen
 * and a finish when the glide ends, and the tests compare that log with the strip's position.
 * Processor ticks come from a fake clock, so each drag has a known duration. One test builds a
 * strip from a layout element instead.
 */
#include "ButtonTestSupport.h"
#include "LogCapture.h"
#include "Extends/EventDecode/SampleRestrictXY.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/SwipNodeConverter.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/SwipNode.h"

#include <cmath>
#include <memory>
#include <tinyxml.h>

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// Processor ticks, not milliseconds; the tests move them on just before a release.
double gTicks = 0;
double fakeTicks() { return gTicks; }

struct IndexLog : IOnStayIndexChangeListener {
    std::vector<std::string> events;
    void onChangeStart(int from, int to) override { events.push_back("start " + std::to_string(from) + ">" + std::to_string(to)); }
    void onChangeFinished(int from, int to) override {
        events.push_back("finish " + std::to_string(from) + ">" + std::to_string(to));
    }
};

// A 100 x 100 strip centred in the scene, stay points every 100 points on x
// from -200 to 200, resting on the middle one (index 2).
class SwipTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        gTicks = 1.0e6;
        SwipTouchDecoder::setClockSource(fakeTicks);
        XMLFactory::setConvertScaleFactor(1.0f);
        swip = SwipNode::create();
        swip->setContentSize(Size(100, 100));
        swip->setAnchorPoint(Point(0.5f, 0.5f));
        // Indexes run from 0 at x -200 to 4 at x 200, so point i lies at (i - 2) * 100.
        for (int i = -2; i <= 2; ++i) swip->addStayPoint(100.0f * i, 0);
        // The box bounds the strip's own position: x from -250 to 250, y from -50 to 50.
        swip->setMinMaxPoint(-250, -50, 250, 50);
        swip->setChangeListener(log.get());
        scene->addChild(swip);
        // This needs the points to be there already. It places the strip at once and tells the
        // listener nothing, so each test begins with an empty log.
        swip->setStayIndex(2);
    }
    void TearDown() override {
        SwipTouchDecoder::setClockSource(nullptr);
        TouchTest::TearDown();
    }
    // A horizontal drag from the centre, dt processor ticks from down to up.
    void flick(float dx, double dt, float dy = 0) {
        touch(0, 240, 160);
        touch(1, 240 + dx / 2, 160 + dy / 2);
        touch(1, 240 + dx, 160 + dy);
        // The clock moves between the last move and the up, so the whole drag lasts exactly dt
        // ticks.
        gTicks += dt;
        touch(2, 240 + dx, 160 + dy);
    }
    SwipNode* swip = nullptr;
    RefPtr<IndexLog> log{autoreleased(new IndexLog())};
};

} // namespace

TEST_F(SwipTest, WithoutRatesItGlidesToTheNearestPoint) {
    EXPECT_EQ(swip->getPosition(), Point(0, 0));
    // With both rates at 0 the release position alone decides: -130 is 30 from point 1 at -100 and
    // 70 from point 0 at -200.
    swip->setTouchSpeedOffsetRate(0);
    swip->setTouchMoveOffsetRate(0);
    flick(-130, 1000);
    EXPECT_EQ(swip->getSwipDecoder()->getLastReleasePosition(), Point(-130, 0));
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 2>1"}));
    step(70); // a second's glide
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 2>1", "finish 2>1"}));
    EXPECT_NEAR(swip->getPosition().x, -100, 0.01);
    EXPECT_EQ(swip->getCurrentStayIndex(), 1);
}

TEST_F(SwipTest, AFlickMovesOnePointPastTheNearestAtMost) {
    swip->setMaxTouchOffset(1000);
    // The strip is let go at -30, nearest to point 2. However far the projection reaches, the
    // glide stops one point further on, at point 1.
    flick(-30, 10); // fast: the projected offset reaches past every point
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 2>1"}));
    step(70);
    EXPECT_NEAR(swip->getPosition().x, -100, 0.01);
    // The default offset limit (100) and a slow drag: the drag alone counts double.
    log->events.clear();
    swip->setMaxTouchOffset(100);
    // The strip rests at -100 and is let go at -70, which is still nearest to -100. Adding the
    // drag of 30 once more gives -40, which is nearer to point 2 at 0.
    flick(30, 1.0e9);
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 1>2"}));
    step(70);
}

TEST_F(SwipTest, NoProcessorTimeMeansNoVelocityNotANan) {
    // A NaN offset finds point 0 as "nearest" and would step to point 1.
    swip->setTouchMoveOffsetRate(0);
    flick(-40, 0);
    // -40 is nearest to where it began, and a glide back to the same point is still reported.
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 2>2"}));
    step(70);
    EXPECT_TRUE(std::isfinite(swip->getPosition().x));
    EXPECT_NEAR(swip->getPosition().x, 0, 0.01);
}

TEST_F(SwipTest, TheBoxAndTheRestrictBoundEveryStep) {
    swip->setRestrictXY(SampleRestrictXY::create(SampleRestrictXY::RestrictX));
    touch(0, 240, 160);
    // The move is (60, 40), and RestrictX takes the 60 away.
    touch(1, 300, 200);
    EXPECT_EQ(swip->getPosition(), Point(0, 40)) << "x parts dropped";
    // The finger is now 100 above the down point, but the box ends at y 50.
    touch(1, 300, 260);
    EXPECT_EQ(swip->getPosition(), Point(0, 50)) << "held at the box";
    touch(2, 300, 260);
    step(70);
    // Without a box (both corners at the origin) nothing moves.
    swip->setRestrictXY(nullptr);
    swip->setMinMaxPoint(0, 0, 0, 0);
    swip->setStayIndex(2);
    touch(0, 240, 160);
    touch(1, 300, 200);
    EXPECT_EQ(swip->getPosition(), Point(0, 0));
    touch(2, 300, 200);
    step(70);
}

TEST_F(SwipTest, AMoveFromOutsideStartsASwipe) {
    touch(0, 50, 160); // outside the strip: not taken
    EXPECT_FALSE(swip->getSwipDecoder()->isMoving());
    // This move sets the reference and shifts nothing, so the next one, from 60 to 40, moves the
    // strip by -20.
    touch(1, 60, 160);
    EXPECT_TRUE(swip->getSwipDecoder()->isMoving()) << "the first move starts it, wherever it is";
    touch(1, 40, 160);
    EXPECT_EQ(swip->getPosition(), Point(-20, 0));
    touch(2, 40, 160);
    step(70);
}

TEST_F(SwipTest, NoPointsOrABadIndexReportAtOnceAndStay) {
    testing_support::LogCapture capture;
    // A bad index still gives both events, with the current index on both sides, so a listener
    // waiting for the finish is not left hanging.
    swip->goToNewStayIndex(7);
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 2>2", "finish 2>2"}));
    EXPECT_TRUE(capture.contains("no stay point 7"));
    log->events.clear();
    swip->goToNewStayIndex(-1);
    EXPECT_EQ(log->events.size(), 2u);
    log->events.clear();
    swip->clearStayPoints();
    flick(-60, 1000);
    EXPECT_EQ(log->events, (std::vector<std::string>{"start 2>2", "finish 2>2"}));
    EXPECT_TRUE(capture.contains("released without stay points"));
    // With no point to glide to, the strip stays where the finger left it.
    EXPECT_EQ(swip->getPosition().x, -60.0f);
}

TEST_F(SwipTest, GoToNewStayIndexGlidesAndLeavingTheSceneStopsIt) {
    swip->goToNewStayIndex(4);
    step(70);
    EXPECT_NEAR(swip->getPosition().x, 200, 0.01);
    EXPECT_EQ(swip->getCurrentStayIndex(), 4);
    swip->goToNewStayIndex(0);
    // Stops part of the way from 200 to -200, so the removal cuts off a running glide.
    step(10);
    RefPtr<SwipNode> keep(swip);
    swip->removeFromParent();
    // 333 is the tag of the glide action; as it was cut off, the last event is its start and no
    // finish follows.
    EXPECT_EQ(swip->getActionByTag(333), nullptr);
    EXPECT_EQ(log->events.back(), "start 4>0");
}

TEST_F(SwipTest, LayoutStayPointsBoxRatesAndCurve) {
    std::vector<Point> points;
    SwipNodeConverter::readStayPoints("{0,0},{100,5},{x,1},{200,0}", points);
    EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {100, 5}, {200, 0}})) << "a group that does not read is skipped";
    points.clear();
    // The space ends the reading, so the second group is lost and one point remains.
    SwipNodeConverter::readStayPoints("{1,2}, {3,4}", points);
    EXPECT_EQ(points.size(), 1u) << "no space between groups";

    // Lengths are doubled: the point at 50 becomes 100 and the touch offset 10 becomes 20. The
    // time is not scaled, only turned from 250 ms into 0.25 s.
    XMLFactory::setConvertScaleFactor(2.0f);
    std::string xml = R"(<SwipNode FullName="s" StayPoints="{0,0},{50,0}" MinPoint="0,0" MaxPoint="50,0"
        AnimateTime="250" CurrentIndex="1" RestrictXYType="RestrictY" MaxTouchOffset="10" InterType="Bounce"
        Size="20,20" Visible="true" Scale="1,1"/>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "swip.xml"));
    RefPtr<NodeSet> set(XMLFactory::getInstance()->createWithElement(doc->RootElement()));
    // The factor is shared by the whole factory, so it goes back to 1 as soon as the strip is
    // built.
    XMLFactory::setConvertScaleFactor(1.0f);
    SwipNode* s = set->getSwipNode("s");
    ASSERT_NE(s, nullptr);
    SwipTouchDecoder* d = s->getSwipDecoder();
    EXPECT_EQ(d->getStayPoints(), (std::vector<Point>{{0, 0}, {100, 0}}));
    EXPECT_EQ(d->getStayPointBound(), Rect(0, 0, 100, 0));
    EXPECT_FLOAT_EQ(d->getAnimateTime(), 0.25f);
    EXPECT_EQ(d->getCurrentStayIndex(), 1);
    auto* restrict = dynamic_cast<SampleRestrictXY*>(d->getRestrictXY());
    ASSERT_NE(restrict, nullptr);
    // The name says which axis is dropped: RestrictY keeps x and clears y.
    EXPECT_EQ(restrict->restrict(3, 4), Point(3, 0));
    EXPECT_EQ(s->getTouchSpeedOffsetRate(), 0.0f) << "absent rates are 0";
    EXPECT_EQ(s->getTouchMoveOffsetRate(), 0.0f);
    EXPECT_EQ(s->getMaxTouchOffset(), 20.0f);
    EXPECT_EQ(s->getInterType(), &InterHelper::Bounce);
}

// A listener that removes the strip as the glide would start: the strip is
// freed, not held by a glide that can never run.
TEST_F(SwipTest, AListenerThatRemovesTheNodeEndsTheGesture) {
    struct Remover : IOnStayIndexChangeListener {
        Node* node = nullptr;
        void onChangeStart(int, int) override { node->removeFromParent(); }
        void onChangeFinished(int, int) override {}
    };
    RefPtr<Remover> remover(autoreleased(new Remover()));
    remover->node = swip;
    swip->setChangeListener(remover.get());
    // Keeps the strip alive after the listener removes it in the middle of the release, and
    // accounts for the one reference counted at the end.
    RefPtr<SwipNode> watch(swip);
    flick(-130, 1000);
    step(3);
    EXPECT_EQ(swip->getParent(), nullptr);
    EXPECT_EQ(swip->retainCount(), 1u) << "only the test holds it";
}
