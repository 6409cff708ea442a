/*
 * Checks on rendered pixels that a clip node cuts what its subtree draws, and that touch tests
 * obey the same rectangle. The drawing tests build a scene in a 64 x 64 frame, run it through the
 * Director, step frames and sample points inside and outside the expected window. The red pictures
 * are much larger than the clips, so a black sample shows the clip at work and not the picture's
 * own edge. Probe nodes read or change clip state in the middle of a visit. The clips share
 * ClipHelper's stack, which must be empty again after a frame.
 */
#include "ElfTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ClipNode.h"
#include "Extends/node/ElfScene.h"
#include "Extends/utils/ClipHelper.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>
#include <functional>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

// A solid red framework picture of w x h.
ElfNode* solid(float w, float h) {
    ElfNode* n = ElfNode::create();
    n->setResid("red.png");
    // The factors divide by the picture's own size, so the picture has to be set first. red.png is
    // 20 by 10, so solid(60, 60) scales by 3 and 6.
    n->setScaleX(w / n->getWidth());
    n->setScaleY(h / n->getHeight());
    return n;
}

// Runs a hook while it is visited.
struct Probe : ElfNode {
    std::function<void()> onVisit;
    static Probe* make(std::function<void()> f) {
        auto* p = autoreleased(new Probe());
        p->init();
        p->onVisit = std::move(f);
        return p;
    }
    void visit() override {
        // The hook sees the clip stack as the parents and earlier siblings left it, before the
        // probe itself is drawn.
        if (onVisit) onVisit();
        ElfNode::visit();
    }
};

class ClipNodeTest : public elf_testing::ElfTest {
protected:
    void TearDown() override {
        // The stack is reached through static calls and outlives the fixture; entries left by a
        // test that stopped halfway would cut the next one's drawing.
        ClipHelper::resetScissor();
        ElfTest::TearDown();
    }
};

} // namespace

TEST_F(ClipNodeTest, CutsItsSubtreeToItsRectangleUntilSwitchedOff) {
    useFrame(64, 64);
    ElfScene* scene = ElfScene::create();
    ClipNode* clip = ClipNode::create();
    EXPECT_TRUE(clip->getClipable());
    clip->setContentSize(Size(20, 20)); // window 22..42 both ways
    clip->addChild(solid(60, 60));
    scene->addChild(clip);
    Director::getInstance()->runWithScene(scene);
    step();
    EXPECT_EQ(pixelAt(32, 32), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(23, 23), rgba(255, 0, 0));
    // The picture covers 2..62, so this point would be red if the window 22..42 did not cut it.
    EXPECT_EQ(pixelAt(20, 32), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(44, 32), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(32, 10), rgba(0, 0, 0));
    EXPECT_EQ(ClipHelper::getTop(), -1);
    EXPECT_FALSE(gl::isScissorEnabled());

    // Touches below it are taken inside the rectangle only.
    {
        ElfNode* inside = clip->getChildrenCount() ? static_cast<ElfNode*>(clip->getChildren()->objectAtIndex(0)) : nullptr;
        ASSERT_NE(inside, nullptr);
        EXPECT_TRUE(clip->isInClipSize(32, 32));
        EXPECT_FALSE(clip->isInClipSize(10, 32));
        EXPECT_TRUE(NodeHelper::isRealTouchable(inside, 32, 32));
        // The picture reaches x = 10, so the refusal comes from the clip above it.
        EXPECT_FALSE(NodeHelper::isRealTouchable(inside, 10, 32));

        // Clipping off: everything draws, and no touch is taken below.
        clip->setClipable(false);
        step();
        EXPECT_EQ(pixelAt(10, 32), rgba(255, 0, 0));
        EXPECT_FALSE(clip->isInClipSize(32, 32));
        EXPECT_FALSE(NodeHelper::isRealTouchable(inside, 32, 32));
    }
}

// A clip switched on or off while its own subtree is drawn pops exactly what
// it pushed: the clip above keeps cutting the siblings that follow.
TEST_F(ClipNodeTest, SwitchingDuringItsVisitKeepsTheStackPaired) {
    useFrame(64, 64);
    ElfScene* scene = ElfScene::create();
    ClipNode* outer = ClipNode::create();
    outer->setContentSize(Size(40, 40)); // window 12..52
    ClipNode* inner = ClipNode::create();
    inner->setContentSize(Size(10, 10));
    // Neither -1 (empty) nor an index, so a probe that did not run is noticed.
    int topAfter = -5;
    // The first frame enters with clipping on and leaves with it off; the second does the reverse.
    // The two frames thus cover a push whose switch is gone at the pop, and a pop with no push
    // before it.
    inner->addChild(Probe::make([&] { inner->setClipable(!inner->getClipable()); }));
    outer->addChild(inner);
    ElfNode* after = solid(60, 60);
    outer->addChild(after);
    // Last child of outer: inner is finished and outer still open, so the top must be outer's
    // entry, 0.
    outer->addChild(Probe::make([&] { topAfter = ClipHelper::getTop(); }));
    scene->addChild(outer);
    Director::getInstance()->runWithScene(scene);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        step();
        EXPECT_EQ(topAfter, 0);
        EXPECT_EQ(pixelAt(32, 32), rgba(255, 0, 0));
        EXPECT_EQ(pixelAt(6, 32), rgba(0, 0, 0));
        EXPECT_EQ(ClipHelper::getTop(), -1);
    }
}

// Nested clips intersect: disjoint ones show nothing; a parent's scale
// scales the rectangle around the anchor's screen position.
TEST_F(ClipNodeTest, NestedAndScaledClips) {
    useFrame(64, 64);
    ElfScene* scene = ElfScene::create();
    ElfNode* holder = ElfNode::create();
    holder->setContentSize(Size(64, 64));
    holder->setScale(2);
    ClipNode* scaled = ClipNode::create();
    scaled->setContentSize(Size(10, 10)); // 20 x 20 on screen around the centre: 22..42
    scaled->addChild(solid(60, 60));
    holder->addChild(scaled);
    scene->addChild(holder);

    ClipNode* outer = ClipNode::create();
    outer->setContentSize(Size(10, 10));
    outer->setPosition(Point(-26, 26)); // window 1..11 at the top left
    ClipNode* inner = ClipNode::create();
    inner->setContentSize(Size(10, 10));
    // Its centre is at 6 + 30 = 36, so its window is 31..41 in the same rows, past outer's right
    // edge at 11.
    inner->setPosition(Point(30, 0)); // beside it, no overlap
    inner->addChild(solid(60, 60));
    outer->addChild(inner);
    int topInside = -5;
    inner->addChild(Probe::make([&] { topInside = ClipHelper::getTop(); }));
    scene->addChild(outer);
    Director::getInstance()->runWithScene(scene);
    step();
    EXPECT_EQ(pixelAt(23, 32), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(41, 32), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(20, 32), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(44, 32), rgba(0, 0, 0));
    EXPECT_EQ(topInside, 1);
    // Read after the frame has popped it: the slot still holds what inner wrote, as the scaled
    // clip used slot 0 alone.
    const int32_t* e = ClipHelper::getEntry(1);
    EXPECT_EQ(e[0], ClipHelper::kOffscreen);
    // Row 5 runs through both windows, so red leaking from either one would show.
    for (int x = 0; x < 64; x += 3) EXPECT_EQ(pixelAt(x, 5), rgba(0, 0, 0)) << x;
    EXPECT_EQ(ClipHelper::getTop(), -1);
    EXPECT_FALSE(gl::isScissorEnabled());
}

// ClipNode::create() starts with clipping on, while an element has to ask for it.
TEST_F(ClipNodeTest, AnElementWithoutIsClipableDoesNotClip) {
    XMLFactory::setConvertScaleFactor(1.0f);
    std::string xml = R"(<ElfNode Visible="true">
        <ClipNode FullName="off" Visible="true" Size="10,10"/>
        <ClipNode FullName="on" IsClipable="true" Visible="true" Size="10,10"/>
    </ElfNode>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "clip.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<Ref> keep(set->getRootObject());
    ASSERT_NE(set->getClipNode("off"), nullptr);
    ASSERT_NE(set->getClipNode("on"), nullptr);
    EXPECT_FALSE(set->getClipNode("off")->getClipable());
    EXPECT_TRUE(set->getClipNode("on")->getClipable());
    EXPECT_EQ(set->getClipNode("on")->getContentSize(), Size(10, 10));
    // The root is an ElfNode, so the typed getter answers null and does not cast.
    EXPECT_EQ(set->getRootClipNode(), nullptr);
}
