/*
 * Checks two ways to draw a frame whose corners keep their size while the edges and centre
 * stretch: Joint9Node joins nine separate parts, and Scale9Node divides one picture by its cap
 * insets. Positions and scales are compared with numbers worked out by hand, and drawn frames are
 * read back as pixels. SetUp loads the atlas that supplies the part pictures. A Joint9Node draws
 * its parts through one batch, which can be bound once they have their pictures; with the
 * time-sliced loader that takes some frames.
 */
#include "ElfTestSupport.h"
#include "Extends/batch/BatchDrawer.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/Joint9Node.h"
#include "Extends/node/Scale9Node.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"

#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

// Packed by the same helper as the expected pixel values, so pixels read back compare as plain
// integers.
const uint32_t kYellow = rgba(255, 255, 0), kRed = rgba(255, 0, 0), kBlue = rgba(0, 0, 255),
               kBlack = rgba(0, 0, 0);

class NinePatchTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas/joint9.plist");
    }
    Joint9Node* joint() {
        Joint9Node* j = Joint9Node::create();
        // Names are paired with parts by index, so this order has to match the values of
        // Joint9Node::Part: row by row from the top left.
        const char* names[] = {"lt", "mt", "rt", "lm", "mm", "rm", "lb", "mb", "rb"};
        for (int i = 0; i < Joint9Node::kPartCount; ++i)
            j->setPartResid(Joint9Node::Part(i), (std::string("j9_") + names[i] + ".png").c_str());
        return j;
    }
    // The caller gets a plain pointer; keep and held own the root and the set until the next
    // build. Null means that the text could not be parsed or built.
    NodeSet* build(const std::string& xml) {
        XMLFactory::setConvertScaleFactor(1.0f);
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "nine.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set) keep = set->getRootObject();
        held = set;
        return set;
    }
    std::unique_ptr<TiXmlDocument> doc;
    RefPtr<Ref> keep;
    RefPtr<NodeSet> held;
};

} // namespace

TEST_F(NinePatchTest, Joint9PartsSitAtTheirCells) {
    Joint9Node* j = joint();
    EXPECT_STREQ(j->getMMResid(), "j9_mm.png");
    EXPECT_EQ(j->getPart(Joint9Node::kMT)->getContentSize(), Size(2, 10));
    j->setContentSize(Size(100, 60));
    // Engine positions count from the node's lower left corner, so the top left part, 10 by 10 in
    // a height of 60, is centred at (5, 60 - 5).
    auto at = [&](Joint9Node::Part p) { return j->getPart(p)->getEnginePosition(); };
    EXPECT_EQ(at(Joint9Node::kLT), Point(5, 55));
    EXPECT_EQ(at(Joint9Node::kMT), Point(50, 55));
    // The corners leave 100 - 20 = 80 for a top part 2 wide, a scale of 40. Down the side, 60 - 20
    // = 40 over a height of 2 gives 20.
    EXPECT_EQ(j->getPart(Joint9Node::kMT)->getScaleX(), 40);
    EXPECT_EQ(at(Joint9Node::kLM), Point(5, 30));
    EXPECT_EQ(j->getPart(Joint9Node::kLM)->getScaleY(), 20);
    EXPECT_EQ(at(Joint9Node::kMM), Point(50, 30));
    EXPECT_EQ(j->getPart(Joint9Node::kMM)->getScaleX(), 40);
    EXPECT_EQ(j->getPart(Joint9Node::kMM)->getScaleY(), 20);
    EXPECT_EQ(at(Joint9Node::kRB), Point(95, 5));

    // A new picture waits for updateNodeArray; a new size does not.
    j->setLTResid("j9_mm.png");
    EXPECT_EQ(at(Joint9Node::kLT), Point(5, 55));
    j->updateNodeArray();
    // The new corner picture is 2 by 2, so its centre moves to (1, 60 - 1).
    EXPECT_EQ(at(Joint9Node::kLT), Point(1, 59));
    j->setContentSize(Size(50, 40));
    EXPECT_EQ(at(Joint9Node::kRB), Point(45, 5));
    // A middle of width 0 keeps its place and scale.
    j->setMTResid(nullptr);
    // At width 50, corners of 2 and 10 left 38 for the middle: scale 38 / 2 = 19, centre 2 + 19 =
    // 21. Width 80 would give 34 and 36, but a part of width 0 allows no such division, so the old
    // values stand.
    j->getPart(Joint9Node::kMT)->setContentSize(Size(0, 10));
    j->setContentSize(Size(80, 40));
    EXPECT_EQ(at(Joint9Node::kMT).x, 21);
    EXPECT_EQ(j->getPart(Joint9Node::kMT)->getScaleX(), 19);
}

// Two sizes side by side: equal corners, stretched edges, one batch each.
TEST_F(NinePatchTest, BothKindsDrawEqualCornersAtAnySize) {
    // Scene positions count from the middle of this frame, (80, 32), which is how (-78, -30) lands
    // on pixel (2, 2).
    useFrame(160, 64);
    ElfScene* scene = ElfScene::create();
    Joint9Node* small = joint();
    small->setAnchorPoint(Point(0, 0));
    small->bindBatchDraw();
    small->setContentSize(Size(30, 30));
    small->setPosition(Point(-78, -30)); // window 2..32, 2..32
    Joint9Node* wide = joint();
    wide->setAnchorPoint(Point(0, 0));
    wide->bindBatchDraw();
    wide->setContentSize(Size(40, 60));
    wide->setPosition(Point(-40, -30)); // window 40..80, 2..62
    Scale9Node* panel = Scale9Node::create();
    panel->setResid("frame.png");
    panel->setCapInsets(Rect(10, 10, 10, 10));
    panel->setAnchorPoint(Point(0, 0));
    // The size has to be set after setResid, which resets it to the picture's own.
    panel->setContentSize(Size(70, 40));
    panel->setPosition(Point(8, -30)); // window 88..158, 2..42
    for (Node* n : {static_cast<Node*>(small), static_cast<Node*>(wide), static_cast<Node*>(panel)}) scene->addChild(n);
    Director::getInstance()->runWithScene(scene);
    step();
    auto px = [&](int x, int y) { return pixelAt(x, 63 - y); }; // y from the bottom
    // Joint9: corners 10 x 10 yellow, edges red, centre blue, whatever the size.
    EXPECT_EQ(px(3, 3), kYellow);
    // The corner covers 2 up to 12, so 11 is its last pixel; a width of 30 leaves 12 up to 22 for
    // the edge and the centre.
    EXPECT_EQ(px(11, 11), kYellow);
    EXPECT_EQ(px(17, 3), kRed);
    EXPECT_EQ(px(17, 17), kBlue);
    EXPECT_EQ(px(31, 31), kYellow);
    EXPECT_EQ(px(41, 3), kYellow);
    EXPECT_EQ(px(49, 11), kYellow);
    EXPECT_EQ(px(60, 30), kBlue);
    EXPECT_EQ(px(41, 30), kRed);
    EXPECT_EQ(px(79, 61), kYellow);
    // Column 36 lies in the gap between the first frame, which ends at 32, and the second, which
    // starts at 40.
    EXPECT_EQ(px(36, 30), kBlack);
    // Scale9: the same frame from one picture.
    EXPECT_EQ(px(89, 3), kYellow);
    // With insets of 10 the corner covers 88 up to 98, and the right edge 148 up to 158.
    EXPECT_EQ(px(97, 11), kYellow);
    EXPECT_EQ(px(120, 3), kRed);
    EXPECT_EQ(px(120, 22), kBlue);
    EXPECT_EQ(px(157, 41), kYellow);
    EXPECT_EQ(px(150, 22), kRed);

    // Colour reaches the parts through the batch root.
    wide->setColor(Color3B(0, 255, 255));
    step();
    // The node's colour multiplies the picture's: blue passes through cyan unchanged, while yellow
    // loses its red and turns green.
    EXPECT_EQ(px(60, 30), kBlue);
    EXPECT_EQ(px(41, 3), rgba(0, 255, 0));
}

TEST_F(NinePatchTest, Scale9KeepsItsInsetsAndItsLastGoodPicture) {
    Scale9Node* nine = Scale9Node::create();
    EXPECT_EQ(nine->getDelegateNode(), nine->getScale9Sprite());
    nine->setResid("frame.png");
    EXPECT_EQ(nine->getContentSize(), Size(30, 30));
    nine->setCapInsetsX(10);
    nine->setCapInsetsY(9);
    nine->setCapInsetsWidth(10);
    nine->setCapInsetsHeight(12);
    EXPECT_EQ(nine->getCapInsets(), Rect(10, 9, 10, 12));
    nine->setContentSize(Size(90, 60));
    // The current resid: nothing happens, the size stays.
    nine->setResid("frame.png");
    EXPECT_EQ(nine->getContentSize(), Size(90, 60));
    // A new picture keeps the insets.
    nine->setResid("cell.png");
    // The insets are not clamped to the new picture, although 10 + 10 reaches past its width of
    // 16.
    EXPECT_EQ(nine->getCapInsets(), Rect(10, 9, 10, 12));
    EXPECT_EQ(nine->getContentSize(), Size(16, 16));
    EXPECT_EQ(nine->getScale9Sprite()->getAnchorPoint(), Point(0, 0));
    // The texture pointer identifies the picture on show, so the checks below can tell that it was
    // not replaced.
    Texture2D* shown = nine->getScale9Sprite()->getTexture();
    ASSERT_NE(shown, nullptr);
    // Nothing to show: the previous picture stays.
    nine->setResid(nullptr);
    // A null resid is stored as the text "nil", which load() in turn answers with null.
    EXPECT_STREQ(nine->getResid(), "nil");
    nine->setResid("missing.png");
    EXPECT_EQ(nine->getScale9Sprite()->getTexture(), shown);
    EXPECT_EQ(nine->getCapInsetsHeight(), 12);
    EXPECT_EQ(nine->load("nil"), nullptr);
}

TEST_F(NinePatchTest, DocumentsBuildBothKinds) {
    // The redirect has to be in place before the build, because the name is converted while the
    // element is read.
    ResConverterManager::put("frame.png", "cell.png");
    NodeSet* set = build(R"(<ElfNode Visible="true">
        <Scale9Node FullName="s" Visible="true" Resid="frame.png" CapInsetsX="10" CapInsetsY="10"
                    CapInsetsWidth="10" CapInsetsHeight="10" Size="70,40"/>
        <Joint9Node FullName="j" Visible="true" Size="100,60" LTResid="j9_lt.png" LMResid="j9_lm.png"
                    LBResid="j9_lb.png" MTResid="j9_mt.png" MMResid="j9_mm.png" MBResid="j9_mb.png"
                    RTResid="j9_rt.png" RMResid="j9_rm.png" RBResid="j9_rb.png"/>
    </ElfNode>)");
    ASSERT_NE(set, nullptr);
    Scale9Node* s = set->getScale9Node("s");
    ASSERT_NE(s, nullptr);
    // Redirected by the common Resid, after the insets were set on the picture as written.
    EXPECT_STREQ(s->getResid(), "cell.png");
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10));
    // The element's Size wins over the 16 by 16 that cell.png brings along.
    EXPECT_EQ(s->getContentSize(), Size(70, 40));
    Joint9Node* j = set->getJoint9Node("j");
    ASSERT_NE(j, nullptr);
    // A batch drawer that has its root is bound; the nine nodes are the parts.
    EXPECT_EQ(j->getBatchDrawer()->getRoot(), j->getBatchRoot());
    EXPECT_EQ(j->getBatchDrawer()->getNodes()->count(), 9u);
    EXPECT_EQ(j->getPart(Joint9Node::kRB)->getEnginePosition(), Point(95, 5));
    EXPECT_EQ(set->getScale9Node("j"), nullptr);
    // A Scale9Node is also found as an ElfNode, whereas the look-up above by another specific type
    // gives null.
    EXPECT_EQ(set->getElfNode("s"), s);
}

// Parts still waiting for the time-sliced loader are bound once they have
// their pictures.
TEST_F(NinePatchTest, Joint9BindsAgainOnceItsPartsHaveLoaded) {
    ElfLoader::shared()->setLoadEnable(true);
    // Drops the frames that SetUp registered.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    useFrame(64, 64);
    Joint9Node* j = Joint9Node::create();
    for (int i = 0; i < Joint9Node::kPartCount; ++i) j->setPartResid(Joint9Node::Part(i), "frame.png");
    // The parts have no pictures yet, so binding fails now. The request is not lost: a later frame
    // binds the batch without a second call.
    EXPECT_FALSE(j->bindBatchDraw());
    j->setContentSize(Size(60, 60));
    ElfScene* scene = ElfScene::create();
    scene->addChild(j);
    Director::getInstance()->runWithScene(scene);
    // The limit of 30 frames turns a binding that never comes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 30 && !j->getBatchDrawer()->getRoot(); ++i) step();
    EXPECT_EQ(j->getBatchDrawer()->getRoot(), j->getBatchRoot());
    EXPECT_EQ(j->getPart(Joint9Node::kLT)->getContentSize(), Size(30, 30));
    // The corner picture is 30 by 30, so its centre is (15, 60 - 15).
    EXPECT_EQ(j->getPart(Joint9Node::kLT)->getEnginePosition(), Point(15, 45));
}
