/*
 * Pins down how NodeHelper keeps touch switches as bits in a node's tag beside the user's own
 * number, and how isRealTouchable combines them with visibility and clipping from a node up
 * through its ancestors. The nodes are bare, with no scene or dispatcher, so a test sets tags,
 * visibility and parent links and reads the answer directly. The last test covers PtInPolygon,
 * which works on plain points.
 */
#include "Extends/utils/GeometryHelper.h"
#include "Extends/utils/IClipable.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/scene/Node.h"
#include <gtest/gtest.h>

using namespace engine;
using namespace elf;

namespace {

struct ClipNode : Node, IClipable {
    float maxX = 100;
    bool isInClipSize(float x, float) override { return x < maxX; }
};

// child under parent under root, all visible and untagged.
struct Chain {
    // The struct holds its own reference to the three nodes, so they live as long as it does,
    // whatever the autorelease pool lets go.
    RefPtr<Node> root{autoreleased(new Node())};
    RefPtr<Node> parent{autoreleased(new Node())};
    RefPtr<Node> child{autoreleased(new Node())};
    Chain() {
        root->addChild(parent.get());
        parent->addChild(child.get());
    }
};

} // namespace

TEST(TouchFlags, SetAndClearKeepTheUserTagAndTreatANegativeTagAsZero) {
    RefPtr<Node> n(autoreleased(new Node()));
    n->setTag(-5);
    // As bits, -5 already contains 0x40000, so or-ing the flag in directly would leave -5.
    // Counting the tag as zero first gives exactly 0x40000.
    NodeHelper::setTouchLocked(n.get(), true);
    EXPECT_EQ(n->getTag(), 0x40000);
    EXPECT_TRUE(NodeHelper::getTouchLocked(n.get()));
    NodeHelper::setNodeTag(n.get(), 42);
    NodeHelper::setTouchable(n.get(), false);
    NodeHelper::setTouchableAnyWay(n.get(), true);
    // setNodeTag replaced the number and kept the lock bit set before it. setTouchable(false) sets
    // its bit rather than clearing it, so 0x2A with the three flags makes 0xE002A.
    EXPECT_EQ(n->getTag(), 42 | 0x20000 | 0x40000 | 0x80000);
    EXPECT_EQ(NodeHelper::getNodeTag(n.get()), 42);
    NodeHelper::setTouchable(n.get(), true);
    NodeHelper::setTouchLocked(n.get(), false);
    EXPECT_TRUE(NodeHelper::getTouchableAnyWay(n.get()));
    NodeHelper::setTouchableAnyWay(n.get(), false);
    EXPECT_EQ(n->getTag(), 42);
    // Flags are read from positive tags only.
    n->setTag(int(0x80000000u | 0x40000));
    // The top bit makes this tag negative, so the lock reads as off although its bit is set.
    EXPECT_FALSE(NodeHelper::getTouchLocked(n.get()));
    EXPECT_TRUE(NodeHelper::isRealTouchable(n.get()));
}

TEST(TouchFlags, NullNodesAreIgnored) {
    NodeHelper::setTouchable(nullptr, false);
    NodeHelper::setTouchLocked(nullptr, true);
    NodeHelper::setTouchableAnyWay(nullptr, true);
    EXPECT_FALSE(NodeHelper::getTouchLocked(nullptr));
    EXPECT_FALSE(NodeHelper::getTouchableAnyWay(nullptr));
    EXPECT_FALSE(NodeHelper::isRealTouchable(nullptr));
    EXPECT_FALSE(NodeHelper::isRealTouchable(nullptr, 1, 1));
}

// The any-way bit frees the node it is on and works upwards only.
TEST(TouchFlags, RealTouchabilityWalksUpThePath) {
    const int kOff = 0x20000, kLock = 0x40000, kAny = 0x80000;
    struct Case {
        int childTag, parentTag, rootTag;
        bool parentHidden, touchable;
    } cases[] = {
        {0, 0, 0, false, true},         {kOff, 0, 0, false, false},      {0, kLock, 0, false, false},
        {0, 0, kOff | 7, false, false}, {kOff, kAny, 0, false, false},   {kAny, kOff, 0, false, true},
        {kAny, kOff, kLock, false, true}, {kAny | kOff, 0, 0, false, true}, {kAny, 0, 0, true, false},
    };
    // In {kAny, kOff, kLock} the child's own bit excuses the flags above it. In {kOff, kAny} the
    // child stays off, since the parent's bit does not reach down. The last case is false because
    // the bit overrides flags, not visibility.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.childTag << " " << c.parentTag << " " << c.rootTag);
        Chain chain;
        chain.child->setTag(c.childTag);
        chain.parent->setTag(c.parentTag);
        chain.root->setTag(c.rootTag);
        chain.parent->setVisible(!c.parentHidden);
        EXPECT_EQ(NodeHelper::isRealTouchable(chain.child.get()), c.touchable);
        // No node in the chain clips, so the point adds no condition and both forms must agree.
        EXPECT_EQ(NodeHelper::isRealTouchable(chain.child.get(), 10, 10), c.touchable);
    }
}

TEST(TouchFlags, ThePointFormAsksClippingAncestorsEvenWhenTouchableAnyWay) {
    RefPtr<ClipNode> clip(autoreleased(new ClipNode()));
    RefPtr<Node> child(autoreleased(new Node()));
    clip->addChild(child.get());
    EXPECT_TRUE(NodeHelper::isRealTouchable(child.get(), 50, 0));
    EXPECT_FALSE(NodeHelper::isRealTouchable(child.get(), 150, 0));
    EXPECT_TRUE(NodeHelper::isRealTouchable(child.get())) << "the plain form has no point to clip";
    NodeHelper::setTouchableAnyWay(child.get(), true);
    EXPECT_FALSE(NodeHelper::isRealTouchable(child.get(), 150, 0));
}

TEST(PtInPolygon, EvenOddCrossings) {
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A concave "U": the notch between x 3..7 above y 5 is outside.
    const Point u[] = {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 5}, {3, 5}, {3, 10}, {0, 10}};
    // The left and bottom edges of the square count as inside, the right and top edges as outside.
    // In the U, a ray to the right from (5, 8) crosses x 7 and x 10, an even count, so the point
    // is outside; from (8, 8) it crosses x 10 alone and is inside. Fewer than three points or a
    // null array contain nothing.
    struct Case {
        const Point* poly;
        int n;
        Point p;
        bool inside;
    } cases[] = {
        {square, 4, {5, 5}, true},    {square, 4, {15, 5}, false}, {square, 4, {-1, 5}, false},
        {square, 4, {0, 5}, true},    {square, 4, {10, 5}, false}, {square, 4, {5, 0}, true},
        {square, 4, {5, 10}, false},  {u, 8, {5, 2}, true},        {u, 8, {5, 8}, false},
        {u, 8, {8, 8}, true},         {square, 2, {5, 5}, false},  {square, 0, {5, 5}, false},
        {nullptr, 4, {5, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryHelper::PtInPolygon(c.p, c.poly, c.n), c.inside) << c.p.x << "," << c.p.y << " n=" << c.n;
}
