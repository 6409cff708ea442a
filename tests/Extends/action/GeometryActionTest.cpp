/*
 * Checks actions that move, turn or scale nodes against positions worked out separately in the
 * test. Bind and Follow are compared in world coordinates, since target and destination sit under
 * different parents. Shakes are made repeatable by seeding the random source, and the 3D and
 * curved actions are sampled part of the way through. Invalid ends, missing curves and unsuitable
 * nodes are covered too.
 */
#include "ActionTestSupport.h"
#include "Extends/action/Action3DBy.h"
#include "Extends/action/Action3DTo.h"
#include "Extends/action/ElfBind.h"
#include "Extends/action/ElfFollow.h"
#include "Extends/action/ElfInterAction.h"
#include "Extends/action/InterHelper.h"
#include "Extends/action/ShakeAction.h"
#include "Extends/node/Elf3DNode.h"
#include "app/SystemHelper.h"
#include "engine/actions/ActionMotion.h"

using namespace engine;
using namespace elf;

namespace {

class GeometryActionTest : public elf_testing::ActionTest {
protected:
    // A node's position is stated in its parent's space, so the parent does the conversion. The
    // node must therefore have a parent.
    static Point world(Node* n) { return n->getParent()->convertToWorldSpace(Point(n->getPositionX(), n->getPositionY())); }
};

// Positions that pass through scaled and rotated parents pick up rounding errors, so they are
// compared within a thousandth.
void expectNear(const Point& a, const Point& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

} // namespace

// The parents differ in scale, place and rotation, so copying the local position across would put
// the follower elsewhere. The second check shows that the place is worked out again on an update,
// not just once at the start.
TEST_F(GeometryActionTest, BindKeepsTheTargetOnTheDestinationAcrossScaledParents) {
    ElfNode* left = node(200, 100);
    left->setScale(2);
    left->setPosition(Point(-200, 50));
    ElfNode* dest = node(10, 10, left);
    dest->setPosition(Point(30, -10));
    ElfNode* right = node(300, 300);
    right->setScale(0.5f);
    right->setRotation(90);
    ElfNode* follower = node(10, 10, right);
    follower->runAction(ElfBind::create(1, dest));
    tick(0.25f);
    expectNear(world(follower), world(dest), "first update");
    dest->setPosition(Point(-60, 20)); // the destination moves: the target comes along
    tick(0.25f);
    expectNear(world(follower), world(dest), "after a move");
}

TEST_F(GeometryActionTest, FollowGoesFromItsStartToWhereTheDestinationIs) {
    ElfNode* left = node(200, 100);
    left->setScale(2);
    ElfNode* dest = node(10, 10, left);
    dest->setPosition(Point(50, 25));
    ElfNode* right = node(400, 400);
    right->setScale(0.5f);
    right->setPosition(Point(100, 0));
    ElfNode* mover = node(10, 10, right);
    mover->setPosition(Point(-40, 40));
    // Taken before the action runs, since the half-way point is the mean of this start and the
    // goal, both in world space.
    Point start = world(mover);
    mover->runAction(ElfFollow::create(1, dest));
    tick(0.5f);
    Point goal = world(dest);
    expectNear(world(mover), Point((start.x + goal.x) / 2, (start.y + goal.y) / 2), "half way");
    tick(0.5f);
    expectNear(world(mover), goal, "arrived");
    ElfFollow* f = ElfFollow::create(2, dest)->copy();
    EXPECT_EQ(f->getDestinationNode(), dest);
    EXPECT_FLOAT_EQ(f->getDuration(), 2);
}

TEST_F(GeometryActionTest, BindAndFollowWaitWhileAnEndIsOutOfTheTree) {
    EXPECT_EQ(ElfBind::create(1, nullptr), nullptr);
    EXPECT_EQ(ElfFollow::create(1, nullptr), nullptr);
    RefPtr<ElfNode> loose(ElfNode::create()); // never added anywhere
    ElfNode* mover = node(10, 10);
    mover->setPosition(Point(7, 7));
    mover->runAction(ElfBind::create(1, loose.get()));
    tick(0.25f);
    EXPECT_EQ(mover->getPosition(), Point(7, 7));
    // The waiting bind would otherwise stay on the node next to the follow, and the last check
    // could not tell which of them held still.
    mover->stopAllActions();
    ElfNode* dest = node(10, 10);
    dest->setPosition(Point(100, 0));
    mover->runAction(ElfFollow::create(1, dest));
    dest->removeFromParent();
    tick(0.25f);
    EXPECT_EQ(mover->getPosition(), Point(7, 7));
}

// Drawing two numbers and seeding again with 42 lets the test know what the action will draw:
// first x, then y. A draw r becomes the offset (r - 0.5) * 10, so 0.5 means no shift.
TEST_F(GeometryActionTest, ShakeJumpsOnlyAfterMoreThanAWholeInterval) {
    SystemHelper::initRandom(42);
    float rx = SystemHelper::random(), ry = SystemHelper::random();
    SystemHelper::initRandom(42);
    ElfNode* n = node(10, 10);
    n->setPosition(Point(5, 5));
    ShakeAction* s = ShakeAction::create(4, 10, 0.5f);
    n->runAction(s);
    // The first step adds nothing to the accumulated time. Had it counted, the third would make
    // 0.75 and the node would already have jumped.
    tick(0.25f, 3); // accumulated reaches exactly 0.5: not above it yet
    EXPECT_EQ(n->getPosition(), Point(5, 5));
    tick(0.25f);
    EXPECT_FLOAT_EQ(s->getOffsetX(), (rx - 0.5f) * 10);
    EXPECT_FLOAT_EQ(s->getOffsetY(), (ry - 0.5f) * 10);
    EXPECT_EQ(n->getPosition(), Point(5 + s->getOffsetX(), 5 + s->getOffsetY()));
    // Offsets are applied around the starting position, and stopping puts the node back there.
    n->stopAllActions();
    EXPECT_EQ(n->getPosition(), Point(5, 5));
}

// Two seconds at an interval of 0.1 should give about 20 jumps, whether they are cut into 60 or
// 120 frames. Time left over after a jump has to carry on into the next interval; dropping it
// would make the count depend on the frame length.
TEST_F(GeometryActionTest, ShakeKeepsItsRateWhateverTheFrameRate) {
    for (float dt : {1 / 30.0f, 1 / 60.0f}) {
        SystemHelper::initRandom(7);
        ElfNode* n = node(10, 10);
        ShakeAction* s = ShakeAction::create(3, 8, 0.1f);
        n->runAction(s);
        int jumps = 0;
        float lastX = 0, lastY = 0;
        // Adding 0.5 rounds to the nearest whole number; plain truncation could lose a frame when
        // the division lands just below 60 or 120.
        int frames = static_cast<int>(2.0f / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            tick(dt);
            if (s->getOffsetX() != lastX || s->getOffsetY() != lastY) ++jumps;
            lastX = s->getOffsetX();
            lastY = s->getOffsetY();
            // A strength of 8 is the full width of the shake, so an offset reaches at most 4 to
            // either side.
            EXPECT_LE(std::fabs(lastX), 4.0f);
            EXPECT_LE(std::fabs(lastY), 4.0f);
        }
        EXPECT_NEAR(jumps, 20, 1) << "dt " << dt;
        n->stopAllActions();
        EXPECT_EQ(n->getPosition(), Point(0, 0)) << "dt " << dt;
    }
}

// With an interval of 0 or below there is nothing to wait for, so the offset changes on the steps
// after the first one too. The four steps of 0.125 add up to exactly the 0.5 s duration, after
// which the action is gone and the node is back at its start.
TEST_F(GeometryActionTest, ShakeWithoutAPositiveIntervalJumpsEveryStepAndEnds) {
    for (float interval : {0.0f, -1.0f}) {
        ElfNode* n = node(10, 10);
        ShakeAction* s = ShakeAction::create(0.5f, 6, interval);
        n->runAction(s);
        tick(0.125f);
        for (int i = 0; i < 3; ++i) {
            float x = s->getOffsetX();
            tick(0.125f);
            EXPECT_NE(s->getOffsetX(), x) << interval;
        }
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        EXPECT_EQ(n->getPosition(), Point(0, 0));
    }
}

TEST_F(GeometryActionTest, ThreeDimensionalActionsHalfWay) {
    auto* n = Elf3DNode::create();
    scene->addChild(n);
    n->setPosition(Point(10, 20));
    n->setVertexZ(4);
    n->setRotateX(10);
    n->setRotateY(20);
    n->setRotation(30);
    n->setScaleX(1);
    n->setScaleY(2);
    n->setScaleZ(3);
    // The three vectors are changes in position, rotation and scale. Half of them is added by 0.5
    // s: x goes from 10 to 60, the X rotation from 10 to 55, and the Z scale from 3 to 2. The z
    // part of the rotation drives the node's ordinary rotation, 30 to 60.
    n->runAction(Action3DBy::create(1, Vertex3F{100, -20, 8}, Vertex3F{90, -40, 60}, Vertex3F{1, 1, -2}));
    tick(0.5f);
    EXPECT_EQ(n->getPosition(), Point(60, 10));
    EXPECT_FLOAT_EQ(n->getVertexZ(), 8);
    EXPECT_FLOAT_EQ(n->getRotateX(), 55);
    EXPECT_FLOAT_EQ(n->getRotateY(), 0);
    EXPECT_FLOAT_EQ(n->getRotation(), 60);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 2.5f);
    EXPECT_FLOAT_EQ(n->getScaleZ(), 2);
    // Stopping leaves the half-way values in place, and the next action starts from them.
    n->stopAllActions();

    Action3DTo* to = Action3DTo::create(1, Vertex3F{0, 0, 0}, Vertex3F{0, 180, 0}, Vertex3F{1, 1, 1});
    // Reversed before any start: no deltas yet, so a reverse that changes nothing.
    auto* early = static_cast<Action3DBy*>(to->reverse());
    EXPECT_EQ(early->getRotationDelta().y, 0);
    EXPECT_EQ(early->getPositionDelta().x, 0);
    // The deltas are worked out here, as target minus current state: x is 0 - 60 = -60, the Y
    // rotation 180 - 0 = 180, the Z scale 1 - 2 = -1. Half way that gives x 30, rotation 90 and
    // scale 1.5, and the reverse below carries the same deltas with the sign turned.
    n->runAction(to);
    tick(0.5f);
    EXPECT_EQ(n->getPosition(), Point(30, 5));
    EXPECT_FLOAT_EQ(n->getRotateY(), 90);
    EXPECT_FLOAT_EQ(n->getScaleZ(), 1.5f);
    auto* back = static_cast<Action3DBy*>(to->reverse());
    EXPECT_FLOAT_EQ(back->getRotationDelta().y, -180);
    EXPECT_FLOAT_EQ(back->getPositionDelta().x, 60);
    EXPECT_FLOAT_EQ(back->getScaleDelta().z, 1);
    tick(0.5f);
    EXPECT_FLOAT_EQ(n->getRotateY(), 180);
}

// An ElfNode does have a position and a scale, yet neither may change: these actions need a 3D
// node and skip the target altogether, not just the parts it lacks.
TEST_F(GeometryActionTest, ThreeDimensionalActionsLeaveOtherNodesAlone) {
    ElfNode* flat = node(10, 10);
    flat->setPosition(Point(3, 4));
    flat->runAction(Action3DBy::create(1, Vertex3F{100, 100, 100}, Vertex3F{}, Vertex3F{1, 1, 1}));
    flat->runAction(Action3DTo::create(1, Vertex3F{100, 100, 100}, Vertex3F{}, Vertex3F{1, 1, 1}));
    tick(0.5f, 3);
    EXPECT_EQ(flat->getPosition(), Point(3, 4));
    EXPECT_FLOAT_EQ(flat->getScaleX(), 1);
}

// The inner move runs from 0 to 100, so x is 100 times the curve's value and may leave that range.
// A null curve means plain linear time.
TEST_F(GeometryActionTest, InterpolatedTimeBendsTheInnerAction) {
    const Interpolator* curves[] = {&InterHelper::Bounce, &InterHelper::Overshoot, &InterHelper::Anticipate, nullptr};
    for (const Interpolator* curve : curves) {
        ElfNode* n = node(10, 10);
        n->runAction(ElfInterAction::create(MoveTo::create(1, Point(100, 0)), curve));
        for (float t : {0.25f, 0.5f, 0.75f}) {
            tick(0.25f);
            float expected = 100 * (curve ? curve->getInterpolation(t) : t);
            EXPECT_NEAR(n->getPosition().x, expected, 1e-3) << t;
        }
        tick(0.25f);
        // The end is expected at the curve's own value for 1, not at a fixed 100, so the wrapper
        // must not snap the inner action to its target.
        EXPECT_NEAR(n->getPosition().x, 100 * (curve ? curve->getInterpolation(1) : 1), 1e-3);
    }
    ElfInterAction* a = ElfInterAction::create(MoveBy::create(2, Point(10, 0)), &InterHelper::Cycle);
    // Curves are shared objects held by pointer, so a copy and a reverse must point to the same
    // one, not to an equal one.
    EXPECT_EQ(a->copy()->getInterpolator(), &InterHelper::Cycle);
    auto* r = static_cast<ElfInterAction*>(a->reverse());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getInterpolator(), &InterHelper::Cycle);
    EXPECT_FLOAT_EQ(r->getDuration(), 2);
    // A missing curve is accepted, but a missing inner action is refused, as there would be
    // nothing to run.
    EXPECT_EQ(ElfInterAction::create(nullptr, &InterHelper::Linear), nullptr);
}
