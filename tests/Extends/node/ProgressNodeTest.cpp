/*
 * Drives a progress gauge through its setters, through an XML document and through a timed action,
 * and checks what it then shows or holds. The drawing test runs from setters to vertices to a
 * stepped frame and reads the pixels back; much of the rest looks at the vertex array and the
 * getters. Order matters: a change of type or direction frees the vertices, and they return with
 * the next percentage that differs from the stored one.
 */
#include "ElfTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/progress/ProgressNode.h"
#include "Extends/utils/ElfLoader.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>

#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

class ProgressNodeTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(64, 64);
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // A 40 x 20 gauge of the red picture in the middle of the frame.
    ElfProgressTimer* gauge() {
        ElfNode* image = ElfNode::create();
        image->setResid("red.png");
        ElfProgressTimer* g = ElfProgressTimer::create(image);
        // The picture is 20 x 10, so a scale of 2 covers x 12 to 52 and y 22 to 42 of the frame.
        g->setScale(2);
        scene->addChild(g);
        return g;
    }
    // Which quadrants show red: top-left, top-right, bottom-left, bottom-right.
    std::string quadrants() {
        std::string s;
        // Each sample is the middle of a quadrant, 10 pixels in from the side and 5 from the top
        // or bottom edge. The top byte of a pixel is its red channel.
        for (auto xy : {std::pair<int, int>{22, 27}, {42, 27}, {22, 37}, {42, 37}})
            s += (pixelAt(xy.first, xy.second) >> 24) > 200 ? 'X' : '.';
        return s;
    }
    ElfScene* scene = nullptr;
};

} // namespace

TEST_F(ProgressNodeTest, RadialReversedAndBarCutThePicture) {
    ElfProgressTimer* g = gauge();
    EXPECT_EQ(g->getContentSize(), Size(20, 10));
    EXPECT_EQ(g->getAnchorPoint(), Point(0.5f, 0.5f));
    // Type 0 sweeps clockwise from the top, so 25 percent fills the top right and its reverse the
    // top left. Type 1 grows from mid along the axis whose rate is 1: mid (0, 0.5) with rate (1,
    // 0) shows the left half at 50. A mid y of 0 is the bottom edge, hence "..XX".
    struct Case {
        int type;
        bool reverse;
        float percentage;
        Point mid, rate;
        const char* shown;
    } cases[] = {
        {0, false, 25, {0.5f, 0.5f}, {1, 1}, ".X.."},
        {0, true, 25, {0.5f, 0.5f}, {1, 1}, "X..."},
        {0, false, 75, {0.5f, 0.5f}, {1, 1}, ".XXX"},
        {0, false, 0, {0.5f, 0.5f}, {1, 1}, "...."},
        {1, false, 50, {0, 0.5f}, {1, 0}, "X.X."},
        {1, true, 50, {0, 0.5f}, {1, 0}, ".X.X"},
        {1, false, 50, {0.5f, 0}, {0, 1}, "..XX"},
        {1, false, 100, {0.5f, 0}, {0, 1}, "XXXX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " reverse " << c.reverse << " " << c.percentage);
        g->setType(c.type);
        g->setReverseProgress(c.reverse);
        g->setMidpoint(c.mid);
        g->setBarChangeRate(c.rate);
        // Moves to another value first, because setting an equal percentage is ignored. The first
        // two cases both use 25: without this detour the direction change would free the vertices
        // and the second 25 would not rebuild them.
        g->setPercentage(c.percentage == 0 ? 1 : 0);
        g->setPercentage(c.percentage);
        step();
        EXPECT_EQ(quadrants(), c.shown);
    }
}

TEST_F(ProgressNodeTest, PercentageClampsTypeChangesFreeVerticesColoursMultiply) {
    ElfProgressTimer* g = gauge();
    g->setPercentage(150);
    EXPECT_FLOAT_EQ(g->getPercentage(), 100);
    g->setPercentage(-5);
    EXPECT_FLOAT_EQ(g->getPercentage(), 0);
    g->setPercentage(40);
    EXPECT_FALSE(g->getVertexData().empty());
    g->setType(0); // unchanged: nothing
    EXPECT_FALSE(g->getVertexData().empty());
    g->setType(1);
    EXPECT_TRUE(g->getVertexData().empty());
    g->setPercentage(40); // equal: nothing, the vertices stay freed
    EXPECT_TRUE(g->getVertexData().empty());
    g->setPercentage(41);
    EXPECT_FALSE(g->getVertexData().empty());
    g->setReverseProgress(true);
    EXPECT_TRUE(g->getVertexData().empty());
    g->setType(7);
    // 60 differs from the stored 41, so this call is not skipped as equal and the empty array is
    // due to the type.
    g->setPercentage(60);
    EXPECT_TRUE(g->getVertexData().empty()) << "an unknown type builds nothing";
    step(); // nor draws
    EXPECT_EQ(quadrants(), "....");

    // Own colour times the framework parent's, shifted right by 8 bits.
    ElfNode* parent = ElfNode::create();
    parent->setColor(Color3B(128, 255, 255));
    // With the framework's cascade off, the parent's tint can still be seen in the vertices, which
    // shows that the gauge multiplies it in itself.
    parent->setCascadeColorEnabled(false);
    scene->addChild(parent);
    ElfNode* image = ElfNode::create();
    image->setResid("red.png");
    ElfProgressTimer* child = ElfProgressTimer::create(image);
    parent->addChild(child);
    child->setColor(Color3B(255, 200, 100));
    child->setOpacity(255);
    child->setPercentage(50);
    ASSERT_FALSE(child->getVertexData().empty());
    const Color4B c = child->getVertexData().front().colors;
    // The shift divides by 256, not 255, so the results are 127, 199, 99 and 254: even a full 255
    // times 255 loses one.
    EXPECT_EQ(c.r, (255 * 128) >> 8);
    EXPECT_EQ(c.g, (200 * 255) >> 8);
    EXPECT_EQ(c.b, (100 * 255) >> 8);
    EXPECT_EQ(c.a, (255 * 255) >> 8);
}

TEST_F(ProgressNodeTest, ElementLoadsItsImageAtOnceAndReadsItsType) {
    ElfLoader::shared()->setLoadEnable(true);
    std::string xml = R"(<manifest>
        <ProgressNode FullName="pie" Resid="red.png" Percentage="30" Visible="true"/>
        <ProgressNode FullName="bar" Resid="red.png" ProgressTimerType="Bar" MidPoint="0,0.5" BarChangeRate="1,0"
                      ReverseDirection="true" Percentage="50" Visible="true"/>
        <ProgressNode FullName="odd" Resid="red.png" ProgressTimerType="bar" Visible="true"/>
    </manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "gauges.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    // Holds the root so that the nodes looked up below stay alive to the end of the test.
    RefPtr<Ref> keep(set->getRootObject());
    EXPECT_TRUE(ElfLoader::shared()->getLoadEnable()) << "the switch is restored";
    ProgressNode* pie = set->getProgressNode("pie");
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->getType(), 0);
    EXPECT_FLOAT_EQ(pie->getPercentage(), 30);
    // No frame has been stepped since the document was built, so the picture cannot have come from
    // later loading.
    ASSERT_NE(pie->getSprite(), nullptr);
    EXPECT_NE(pie->getSprite()->getTexture(), nullptr) << "loaded at once";
    EXPECT_EQ(pie->getContentSize(), Size(20, 10));
    ProgressNode* bar = set->getProgressNode("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getType(), 1);
    EXPECT_TRUE(bar->isReverseDirection());
    EXPECT_EQ(bar->getMidpoint(), Point(0, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), Point(1, 0));
    EXPECT_EQ(set->getProgressNode("odd")->getType(), 0) << "the word is case-sensitive";
    // A typed lookup gives null when the name exists but belongs to another class.
    EXPECT_EQ(set->getRectangleNode("pie"), nullptr);
}

TEST_F(ProgressNodeTest, PercentageInTimeRestartsFromWhereItIs) {
    ProgressNode* p = ProgressNode::create();
    p->setResid("red.png");
    scene->addChild(p);
    p->setPercentageInTime(80, 2);
    // Half of the two seconds gives half of 80. The gauge moves about 0.67 a frame, so the
    // tolerance of 2 allows for some three frames.
    step(61); // about one second
    EXPECT_NEAR(p->getPercentage(), 40, 2);
    const float mid = p->getPercentage();
    // The second call replaces the running action instead of adding one; two at once would pull
    // the percentage towards both 80 and 0.
    p->setPercentageInTime(0, 1);
    EXPECT_EQ(p->numberOfRunningActions(), 1u);
    step(31);
    EXPECT_NEAR(p->getPercentage(), mid / 2, 2);
    // 31 + 40 frames are more than the one second of the second run, so the end value is exact.
    step(40);
    EXPECT_FLOAT_EQ(p->getPercentage(), 0);
}
