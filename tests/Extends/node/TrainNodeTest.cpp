/*
 * Tests a node that covers its length with repeated copies of one drawer, shifted by a running
 * value and clipped to the node's own size. The placement test calls drawByValueAndOrientation
 * directly and reads the centres that a recorder inside the drawer writes down. The clip and
 * late-picture tests instead run a scene frame by frame, so that time and the loader do the work.
 * The converter is tested from its bare array parser up to a whole document.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/TrainNodeConverter.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/TrainNode.h"
#include "Extends/utils/ClipHelper.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>
#include <memory>
#include <vector>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

// Records where the drawer is each time it is drawn.
struct Recorder : ElfNode {
    std::vector<Point>* seen = nullptr;
    void draw() override {
        // Drawing a copy moves the drawer and not its children, so the parent's position is what
        // tells the copies apart.
        if (seen && getParent()) seen->push_back(getParent()->getEnginePosition());
    }
};

class TrainNodeTest : public elf_testing::ElfTest {
protected:
    void TearDown() override {
        // The scissor is set through static calls and so isn't tied to a node's life; resetting it
        // keeps one test's clip from cropping what is drawn later.
        ClipHelper::resetScissor();
        ElfTest::TearDown();
    }
    // A train S wide whose drawer is one L-wide recorder.
    TrainNode* train(float S, float L, std::vector<Point>* seen) {
        TrainNode* t = TrainNode::create();
        t->setContentSize(Size(S, 40));
        // Recorder has no create() of its own, so it is put in the pool and initialised by hand.
        // It keeps a bare pointer to the vector, which must outlive each draw.
        auto* r = autoreleased(new Recorder());
        r->init();
        r->seen = seen;
        r->setContentSize(Size(L, L));
        t->getDrawer()->addChild(r);
        // The layout gives the drawer its length, which is also the distance between copies, so it
        // has to run before the first draw.
        t->getDrawer()->layout();
        return t;
    }
};

} // namespace

// Copies are placed from the node's centre so that they cover it edge to edge.
TEST_F(TrainNodeTest, CopiesCoverTheNodeFromItsCentre) {
    struct Case {
        float value;
        std::vector<float> xs; // drawer centres, from the node's left edge
    };
    // The shift b is the value wrapped into 0..100, the drawer's length. The first centre is 300 -
    // 50 + b and each further one lies 100 lower. For 250, b is 50, which gives 300, 200, 100 and
    // 0, the last covering -50..50. With b = 0 three copies fit exactly and no fourth is drawn.
    const Case cases[] = {
        {250, {300, 200, 100, 0}},
        {-30, {320, 220, 120, 20}},   // b = 70, not -30
        {0, {250, 150, 50}},
        {1e7f, {250, 150, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<Point> seen;
        TrainNode* t = train(300, 100, &seen);
        t->drawByValueAndOrientation(c.value, 0);
        ASSERT_EQ(seen.size(), c.xs.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_FLOAT_EQ(seen[i].x, c.xs[i]);
            EXPECT_FLOAT_EQ(seen[i].y, 20); // centred across
        }
    }
    // Vertically along y, and nothing at all for an empty drawer.
    std::vector<Point> seen;
    TrainNode* t = train(300, 100, &seen);
    t->setContentSize(Size(40, 150));
    // Orientation 3 runs along y, so the length to cover is 150. The first copy is centred at 110
    // and covers 60..160, the second at 10 covers -40..60, and together they reach both ends.
    t->setOrientation(3);
    t->getDrawer()->layout();
    t->drawByValueAndOrientation(10, t->getOrientation());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].y, 75 + 10 + 25);
    EXPECT_FLOAT_EQ(seen[0].x, 20);
    t->cleanResids();
    EXPECT_EQ(t->getDrawer()->getContentSize().width, 0);
    // A drawer of length 0 can neither wrap the value nor give a step between copies, so the draw
    // has to end without adding one.
    t->drawByValueAndOrientation(10, 0);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TrainNodeTest, RunsWithTimeInsideItsClip) {
    useFrame(64, 32);
    ElfScene* scene = ElfScene::create();
    TrainNode* t = TrainNode::create();
    EXPECT_EQ(t->getSpeed(), 20.0f);
    EXPECT_TRUE(t->getClipable());
    t->setContentSize(Size(40, 10)); // window 12..52
    t->addResid("red.png");
    t->addResid("ring.png");
    EXPECT_EQ(t->getDrawer()->getContentSize(), Size(40, 20));
    EXPECT_EQ(t->getDrawer()->getParent(), nullptr);
    t->setSpeed(60);
    scene->addChild(t);
    Director::getInstance()->runWithScene(scene);
    step();
    // One step is 1/60 s, so a speed of 60 moves the value from 0 to 1. The second copy then spans
    // columns -27..13 and has to be cut at 12.
    EXPECT_FLOAT_EQ(t->getInnerValue(), 1);
    EXPECT_EQ(pixelAt(8, 16), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(56, 16), rgba(0, 0, 0));
    int red = 0;
    for (int x = 12; x < 52; ++x) red += pixelAt(x, 16) == rgba(255, 0, 0);
    EXPECT_GT(red, 10);
}

TEST_F(TrainNodeTest, ResidArraysAndDocuments) {
    using V = std::vector<std::string>;
    EXPECT_EQ(TrainNodeConverter::parseResidArray("{}"), V());
    EXPECT_EQ(TrainNodeConverter::parseResidArray("{a}"), V({"a"}));
    // An entry runs from an opening brace to the next closing one. Text between entries is
    // skipped, a second opening brace inside an entry is kept as text, and an entry that is never
    // closed is dropped.
    EXPECT_EQ(TrainNodeConverter::parseResidArray("x{a}y{b{c}{d"), V({"a", "b{c"}));
    EXPECT_EQ(TrainNodeConverter::parseResidArray("{}{}"), V({"", ""}));
    {
        testing_support::LogCapture log;
        std::string longOne = "{" + std::string(800, 'r') + "}{ok}";
        // One character too many drops the whole entry with a log line, and parsing goes on with
        // the next entry.
        EXPECT_EQ(TrainNodeConverter::parseResidArray(longOne.c_str()), V({"ok"}));
        EXPECT_TRUE(log.contains("longer than 799"));
        std::string exact = "{" + std::string(799, 'r') + "}";
        EXPECT_EQ(TrainNodeConverter::parseResidArray(exact.c_str()).at(0).size(), 799u);
    }

    XMLFactory::setConvertScaleFactor(2.0f);
    std::string xml = R"(<TrainNode FullName="t" Visible="true" Speed="35" InnerValue="-4" Orientation="Vertical"
                                    ResidArray="{red.png}{ring.png}" Size="10,10"/>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "train.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<Ref> keep(set->getRootObject());
    TrainNode* t = set->getRootTrainNode();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(set->getClipNode("t"), t);
    // create() starts with clipping on, while a document that doesn't mention it yields a node
    // with clipping off. Speed and InnerValue come through unscaled, but the Size of 10 is doubled
    // to 20.
    EXPECT_FALSE(t->getClipable());
    EXPECT_EQ(t->getSpeed(), 35.0f);
    EXPECT_EQ(t->getInnerValue(), -4.0f);
    EXPECT_EQ(t->getOrientation(), 1);
    EXPECT_EQ(t->getDrawer()->getChildrenCount(), 2u);
    // Stacked along y, the pictures' heights add up and the wider one sets the width. The same two
    // pictures in a row made 40 x 20.
    EXPECT_EQ(t->getDrawer()->getContentSize(), Size(20, 30));
    EXPECT_EQ(t->getContentSize(), Size(20, 20));
}

// Pictures from the time-sliced loader arrive after addResid: the ribbon takes
// their length up in the frame's walk.
TEST_F(TrainNodeTest, PicturesLoadedLaterLengthenTheDrawer) {
    ElfLoader::shared()->setLoadEnable(true);
    ElfScene* scene = ElfScene::create();
    TrainNode* t = TrainNode::create();
    t->setContentSize(Size(40, 20));
    t->addResid("cell.png");
    t->addResid("tile.png");
    EXPECT_EQ(t->getDrawer()->getContentSize().width, 0);
    scene->addChild(t);
    Director::getInstance()->runWithScene(scene);
    // The loop waits for both pictures, and its limit of 20 frames turns one that never arrives
    // into a failed check instead of a hang.
    for (int i = 0; i < 20 && t->getDrawer()->getContentSize().width < 32; ++i) step();
    EXPECT_EQ(t->getDrawer()->getContentSize(), Size(32, 16));
}
