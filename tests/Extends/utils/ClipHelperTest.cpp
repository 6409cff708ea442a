#include "ElfTestSupport.h"
#include "Extends/node/ElfScene.h"
#include "Extends/utils/ClipHelper.h"
#include "engine/view/GLView.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Director.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;
using testing_support::rgba;

namespace {

std::vector<int32_t> entry(int i) {
    const int32_t* e = ClipHelper::getEntry(i);
    return std::vector<int32_t>(e, e + 4);
}

// Clips its subtree to its own screen rectangle, as clip nodes do.
struct Clipper : ElfNode {
    static Clipper* make(float w, float h) {
        auto* c = autoreleased(new Clipper());
        c->init();
        c->setContentSize(Size(w, h));
        return c;
    }
    void visit() override {
        ClipHelper::pushScissor(this);
        ElfNode::visit();
        ClipHelper::popScissor();
    }
};

// A framework node showing a solid colour over w x h.
ElfNode* solid(const char* resid, float w, float h) {
    ElfNode* n = ElfNode::create();
    n->setResid(resid);
    n->setScaleX(w / n->getWidth());
    n->setScaleY(h / n->getHeight());
    return n;
}

class ClipHelperTest : public ElfTest {
protected:
    void TearDown() override {
        ClipHelper::resetScissor();
        ElfTest::TearDown();
    }
};

} // namespace

TEST_F(ClipHelperTest, PushesIntersectWithTheTop) {
    ClipHelper::resetScissor();
    EXPECT_EQ(ClipHelper::getTop(), -1);
    ClipHelper::pushScissor(0, 0, 100, 100);
    EXPECT_TRUE(gl::isScissorEnabled());
    EXPECT_EQ(entry(0), (std::vector<int32_t>{0, 0, 100, 100}));
    ClipHelper::pushScissor(50, 20, 100, 100);
    EXPECT_EQ(entry(1), (std::vector<int32_t>{50, 20, 50, 80}));
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getScissorRect(), Rect(50, 20, 50, 80));
    ClipHelper::pushScissor(-10, -10, 70, 40); // reaches out of the top on the left and below
    EXPECT_EQ(entry(2), (std::vector<int32_t>{50, 20, 10, 10}));

    ClipHelper::popScissor();
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getScissorRect(), Rect(50, 20, 50, 80));
    // Re-pushing re-enters the entry the pop left in place.
    ClipHelper::pushScissor();
    EXPECT_EQ(ClipHelper::getTop(), 2);
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getScissorRect(), Rect(50, 20, 10, 10));
    ClipHelper::popScissor();
    ClipHelper::popScissor();
    ClipHelper::popScissor();
    EXPECT_EQ(ClipHelper::getTop(), -1);
    EXPECT_FALSE(gl::isScissorEnabled());
    ClipHelper::popScissor(); // an extra pop stays empty
    EXPECT_EQ(ClipHelper::getTop(), -1);
}

TEST_F(ClipHelperTest, AnEmptyIntersectionGoesOffScreen) {
    struct Case {
        int x, y, w, h;
    };
    const Case outside[] = {{200, 0, 50, 50}, {0, 100, 50, 50}, {100, 0, 10, 10}, {10, 10, 0, 30}, {10, 10, 30, -1}};
    for (const auto& c : outside) {
        ClipHelper::resetScissor();
        ClipHelper::pushScissor(0, 0, 100, 100);
        ClipHelper::pushScissor(c.x, c.y, c.w, c.h);
        EXPECT_EQ(entry(1), (std::vector<int32_t>{8192, 8192, 1, 1})) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    // Below an off-screen entry everything stays off screen.
    ClipHelper::pushScissor(0, 0, 100, 100);
    EXPECT_EQ(entry(2), (std::vector<int32_t>{8192, 8192, 1, 1}));
}

TEST_F(ClipHelperTest, NodeRectangleIsScaledByItsAncestors) {
    ElfScene* scene = ElfScene::create(); // 480 x 320
    ElfNode* parent = ElfNode::create();
    parent->setContentSize(Size(10, 10));
    parent->setScale(2);
    scene->addChild(parent);
    ElfNode* clip = ElfNode::create();
    clip->setContentSize(Size(50, 30));
    clip->setAnchorPoint(Point(0.25f, 0.5f));
    parent->addChild(clip);
    ClipHelper::resetScissor();
    ClipHelper::pushScissor(clip);
    // Anchor on screen at the scene's centre; 100 x 60 placed around it by the anchor.
    EXPECT_EQ(entry(0), (std::vector<int32_t>{240 - 25, 160 - 30, 100, 60}));
}

TEST_F(ClipHelperTest, NestedClipsCutDrawingAndReleaseTheScissorAfterwards) {
    ElfScene* scene = ElfScene::create();
    Director::getInstance()->runWithScene(scene);
    // Left: a 100 x 100 clip over a red field. Right: a clip whose inner clip lies outside it.
    Clipper* left = Clipper::make(100, 100);
    left->setPosition(Point(-120, 0));
    left->addChild(solid("red.png", 300, 300));
    scene->addChild(left);
    Clipper* right = Clipper::make(60, 60);
    right->setPosition(Point(120, 0));
    Clipper* inner = Clipper::make(40, 40);
    inner->setPosition(Point(80, 0));
    inner->addChild(solid("red.png", 300, 300));
    right->addChild(inner);
    scene->addChild(right);
    // Drawn after both clips: must not be cut by them.
    ElfNode* strip = solid("loose.png", 480, 10);
    strip->setPosition(Point(0, -140));
    scene->addChild(strip);
    step();

    // Left clip spans x 70..170, y (from top) 110..210.
    EXPECT_EQ(pixelAt(120, 160), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(72, 112), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(67, 160), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(120, 107), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(173, 160), rgba(0, 0, 0));
    // The inner clip of the right one draws nothing anywhere.
    for (int x : {360, 400, 440}) EXPECT_EQ(pixelAt(x, 160), rgba(0, 0, 0)) << x;
    // The strip at the bottom runs the whole width.
    EXPECT_EQ(pixelAt(2, 300), rgba(0, 255, 0));
    EXPECT_EQ(pixelAt(477, 300), rgba(0, 255, 0));
    EXPECT_EQ(ClipHelper::getTop(), -1);
}
