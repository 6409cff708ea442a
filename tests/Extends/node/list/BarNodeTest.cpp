#include "ElfTestSupport.h"
#include "Extends/action/InterHelper.h"
#include "Extends/node/BarNode.h"
#include "Extends/node/ElfScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include <cmath>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

class BarNodeTest : public elf_testing::ElfTest {};

// Caps of 10 points and a middle piece of 100: lengths 20..120.
BarNode* bar(int layoutMode, int extendMode) {
    BarNode* b = BarNode::create();
    b->setLayoutMode(layoutMode);
    b->setExtendMode(extendMode);
    b->setPic0("bar_cap.png");
    b->setPic1("bar_mid.png");
    b->setPic2("bar_cap.png");
    return b;
}

} // namespace

TEST_F(BarNodeTest, LengthIsClampedAndTheMiddleShowsItsShare) {
    RefPtr<BarNode> b = bar(0, 2);
    EXPECT_FLOAT_EQ(b->getMinLen(), 20);
    EXPECT_FLOAT_EQ(b->getMaxLen(), 120);
    struct Case {
        float asked, length, percentage;
    } cases[] = {{70, 70, 50}, {5, 20, 0}, {500, 120, 100}, {-1, 20, 0}};
    for (auto& c : cases) {
        b->setLength(c.asked, false);
        EXPECT_FLOAT_EQ(b->getLength(), c.length) << c.asked;
        EXPECT_FLOAT_EQ(b->getMiddleTimer()->getPercentage(), c.percentage) << c.asked;
        EXPECT_EQ(b->getContentSize(), Size(c.length, 10)) << c.asked;
    }
    // A bar without a middle piece has nothing to divide by.
    RefPtr<BarNode> caps = BarNode::create();
    caps->setPic0("bar_cap.png");
    caps->setLength(50, false);
    EXPECT_FLOAT_EQ(caps->getMiddleTimer()->getPercentage(), 0);
    EXPECT_FALSE(std::isnan(caps->getMiddleTimer()->getAnchorPoint().x));
}

TEST_F(BarNodeTest, PiecesSitWhereTheLayoutModePutsThem) {
    struct Case {
        int mode;
        Point start, end, middle;
        Size size;
    } cases[] = {
        {0, Point(5, 5), Point(65, 5), Point(35, 5), Size(70, 10)},
        {1, Point(65, 5), Point(5, 5), Point(35, 5), Size(70, 10)},
        {2, Point(50, 5), Point(50, 65), Point(50, 35), Size(100, 70)},
        {3, Point(50, 65), Point(50, 5), Point(50, 35), Size(100, 70)},
    };
    for (auto& c : cases) {
        RefPtr<BarNode> b = bar(c.mode, 2);
        if (c.mode >= 2) {
            // Vertical bars measure pieces by height: give the middle its length upwards.
            b->getMiddlePiece()->setContentSize(Size(100, 100));
            b->getStartCap()->setContentSize(Size(10, 10));
            b->getEndCap()->setContentSize(Size(10, 10));
        }
        b->setLength(70, false);
        EXPECT_EQ(b->getContentSize(), c.size) << c.mode;
        EXPECT_EQ(b->getStartCap()->getEnginePosition(), c.start) << c.mode;
        EXPECT_EQ(b->getEndCap()->getEnginePosition(), c.end) << c.mode;
        EXPECT_EQ(b->getMiddleTimer()->getEnginePosition(), c.middle) << c.mode;
        EXPECT_EQ(b->getMiddleTimer()->getBarChangeRate(), c.mode < 2 ? Point(1, 0) : Point(0, 1));
    }
}

TEST_F(BarNodeTest, AnAnimatedLengthEasesForHalfASecondAndIsNotRestartedByItsOwnTarget) {
    RefPtr<BarNode> b = bar(0, 0);
    b->setLength(20, false);
    b->setLength(120, true);
    EXPECT_FLOAT_EQ(b->getLength(), 20);
    int frames = 0;
    float previous = b->getLength();
    while (b->isAnimating() && frames < 100) {
        b->update(1.0f / 60);
        ++frames;
        EXPECT_GE(b->getLength(), previous);
        previous = b->getLength();
        // The same target again, and an out-of-range one that clamps to it, change nothing.
        b->setLength(120, true);
        b->setLength(900, true);
        if (frames == 15) {
            EXPECT_NEAR(b->getLength(), 20 + 100 * InterHelper::AcceDece.getInterpolation(15.0f / 60 / 0.5f), 0.01f);
        }
    }
    // Ends on the first frame whose elapsed time exceeds 0.5 s: thirty float steps of 1/60 add up to a hair more.
    EXPECT_EQ(frames, 30);
    EXPECT_FLOAT_EQ(b->getLength(), 120);
}

TEST_F(BarNodeTest, TheMiddleSliceGrowsFromTheExtendModesEnd) {
    useFrame(200, 40);
    ElfScene* scene = ElfScene::create();
    Director::getInstance()->runWithScene(scene);
    struct Case {
        int extend;
        int greenLeft, greenRight; // window columns of the middle piece at length 70 (bar from x = 20)
    } cases[] = {{0, 30, 80}, {1, 30, 80}, {2, 30, 80}};
    for (auto& c : cases) {
        BarNode* b = bar(0, c.extend);
        b->setAnchorPoint(Point(0, 0.5f));
        b->setPosition(Point(20 - 100, 0));
        b->setLength(70, false);
        scene->addChild(b);
        step();
        // Caps at both ends, green between them, nothing beyond the bar.
        EXPECT_EQ(pixelAt(22, 20), rgba(0, 0, 255)) << c.extend;
        EXPECT_EQ(pixelAt(87, 20), rgba(0, 0, 255)) << c.extend;
        EXPECT_EQ(pixelAt(c.greenLeft + 2, 20), rgba(0, 255, 0)) << c.extend;
        EXPECT_EQ(pixelAt(c.greenRight - 2, 20), rgba(0, 255, 0)) << c.extend;
        EXPECT_EQ(pixelAt(95, 20) & 0xFFFFFF00u, 0u) << c.extend;
        b->removeFromParent();
    }
}
