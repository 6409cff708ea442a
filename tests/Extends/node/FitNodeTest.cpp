/*
 * Checks nodes that work out their scale, size or position from the window: an edge length times a
 * weight, plus a value for size and position. The edge type chooses the length: 0 the shorter
 * edge, 1 the longer edge, 2 the width for x and the height for y. Some tests set this up through
 * calls, others build it from an XML document with build(). A fit is applied by the setters once
 * it is enabled, and again when the node enters a running scene, so tests set the frame size first
 * and use step() to enter.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/FitAllNode.h"
#include "Extends/node/FitPositionNode.h"
#include "Extends/node/FitScaleNode.h"
#include "Extends/node/FitSizeNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>
#include <cmath>
#include <memory>

using namespace engine;
using namespace elf;

namespace {

class FitNodeTest : public elf_testing::ElfTest {
protected:
    // Returns null when the text cannot be parsed or no set can be made from it, so callers check
    // the result before using it.
    NodeSet* build(const std::string& xml) {
        // The factor belongs to the factory and not to one build. Setting it to 1 keeps the
        // numbers in the document as they are written.
        XMLFactory::setConvertScaleFactor(1.0f);
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "fit.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        // The root object and the set are held by the fixture, so pointers looked up through the
        // set stay valid until the test ends or build() is called again.
        if (set) keep = set->getRootObject();
        heldSet = set;
        return set;
    }
    std::unique_ptr<TiXmlDocument> doc;
    RefPtr<Ref> keep;
    RefPtr<NodeSet> heldSet;
};

} // namespace

TEST_F(FitNodeTest, ScaleFollowsTheWindowsEdges) {
    struct Case {
        int w, h, type;
        float sx, sy;
    };
    // The weight is 1/640. At 1136 x 640 type 0 uses 640 and gives 1 on both axes, type 1 uses
    // 1136 and gives 1.775 on both, and type 2 uses 1136 for x and 640 for y.
    const Case cases[] = {
        {1136, 640, 0, 1, 1}, {960, 640, 0, 1, 1}, {1136, 640, 2, 1.775f, 1}, {1136, 640, 1, 1.775f, 1.775f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " type " << c.type);
        useFrame(c.w, c.h);
        FitScaleNode* node = FitScaleNode::create();
        node->setScaleEdgeFitType(c.type);
        node->setScaleWeightPoint(Point(1 / 640.0f, 1 / 640.0f));
        EXPECT_EQ(node->getScaleX(), 1.0f); // off until enabled
        node->setScaleFitEnable(true);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.sy);
    }
}

TEST_F(FitNodeTest, SizeAndPositionApplyAtOnceAndOnEnteringTheScene) {
    useFrame(400, 200);
    ElfScene* scene = ElfScene::create();
    FitSizeNode* size = FitSizeNode::create();
    ElfNode* child = ElfNode::create();
    size->addChild(child);
    size->setSizeWeightPoint(Point(0.5f, 0.25f));
    size->setSizeValuePoint(Point(10, 0));
    size->setSizeFitEnable(true);
    // No edge type is set, and each axis uses its own edge: 400 times 0.5 plus 10 is 210, and 200
    // times 0.25 is 50.
    EXPECT_EQ(size->getContentSize(), Size(210, 50));
    EXPECT_EQ(child->getContentSize(), Size(0, 0));
    // Children are left alone until this is set; it then passes the current size on at once,
    // without waiting for another fit.
    size->setEffectChildrenSize(true);
    EXPECT_EQ(child->getContentSize(), Size(210, 50));

    // Without a parent the position waits for the scene.
    FitPositionNode* pos = FitPositionNode::create();
    pos->setPositionWeightPoint(Point(0.25f, 0.5f));
    pos->setPositionFitEnable(true);
    EXPECT_EQ(pos->getPosition(), Point(0, 0));
    ElfNode* holder = ElfNode::create();
    holder->setContentSize(Size(100, 100));
    holder->setScale(2);
    holder->addChild(pos);
    scene->addChild(holder); // holder centred at (200, 100), 200 x 200 on screen
    Director::getInstance()->runWithScene(scene);
    step();
    // The target is (400 times 0.25, 200 times 0.5) = (100, 100) on screen. That is 100 left of
    // the holder's centre, and the holder's scale of 2 halves the distance, so the framework
    // position is (-50, 0).
    EXPECT_EQ(NodeHelper::getPositionInScreen(pos), Point(100, 100));
    EXPECT_EQ(pos->getPosition(), Point(-50, 0));
    // The node has a parent by now, so a new value moves it at once, by 40 and 20 on screen.
    pos->setPositionValuePoint(Point(40, 20));
    EXPECT_EQ(NodeHelper::getPositionInScreen(pos), Point(140, 120));
}

TEST_F(FitNodeTest, FitAllAppliesPositionScaleAndSizeOnEntering) {
    useFrame(300, 100);
    FitAllNode* all = FitAllNode::create();
    // A weight of 1 on both axes is the far corner, (300, 100). The value then moves it back by
    // (30, 20) to (270, 80).
    all->setPositionWeightPoint(Point(1, 1));
    all->setPositionValuePoint(Point(-30, -20));
    all->setPositionFitEnable(true);
    all->setScaleEdgeFitType(0);
    all->setScaleWeightPoint(Point(0.02f, 0.01f));
    all->setScaleFitEnable(true);
    all->setSizeEdgeFitType(1);
    all->setSizeWeightPoint(Point(0.1f, 0.1f));
    all->setEffectChildrenSize(true);
    ElfNode* child = ElfNode::create();
    all->addChild(child);
    // The child is attached and the children's flag is set before the fit is enabled, so this call
    // sizes both nodes. The longer edge, 300, times 0.1 gives 30 x 30.
    all->setSizeFitEnable(true);
    // The shorter edge, 100, is used for both axes: times 0.02 gives 2, times 0.01 gives 1.
    EXPECT_FLOAT_EQ(all->getScaleX(), 2);
    EXPECT_FLOAT_EQ(all->getScaleY(), 1);
    EXPECT_EQ(all->getContentSize(), Size(30, 30));
    EXPECT_EQ(child->getContentSize(), Size(30, 30));
    // Scripts changed it meanwhile; entering the scene fits again.
    all->setScale(5);
    all->setContentSize(Size(1, 1));
    ElfScene* scene = ElfScene::create();
    scene->addChild(all);
    Director::getInstance()->runWithScene(scene);
    step();
    EXPECT_EQ(NodeHelper::getPositionInScreen(all), Point(270, 80));
    EXPECT_FLOAT_EQ(all->getScaleX(), 2);
    EXPECT_EQ(all->getContentSize(), Size(30, 30));
}

TEST_F(FitNodeTest, DocumentPositionHoldsUntilTheNodeEntersTheScene) {
    useFrame(400, 200);
    // The root states a Scale of 1,1 because a document node without one is scaled to 0, and p
    // could then not be placed inside it.
    NodeSet* set = build(R"(<ElfNode Visible="true" Scale="1,1" Size="400,200">
        <FitPositionNode FullName="p" Visible="true" Scale="1,1" Position="7,8" PositionFitEnable="true"
                         PositionEdgeFitType="BothXY" PositionWeightPoint="0.75,0.5" PositionValuePoint="0,10"/>
        <FitSizeNode FullName="s" Visible="true" SizeFitEnable="true" SizeEdgeFitType="MinEdge"
                     SizeWeightPoint="0.5,0.5" EffectChildrenSize="true"><ElfNode FullName="c"/></FitSizeNode>
        <FitScaleNode FullName="k" Visible="true" ScaleFitEnable="true" ScaleEdgeFitType="MaxEdge"
                      ScaleWeightPoint="0.01,0.005"/>
        <FitAllNode FullName="a" Visible="true" SizeFitEnable="true" SizeWeightPoint="0.1,0.1"/>
    </ElfNode>)");
    ASSERT_NE(set, nullptr);
    FitPositionNode* p = set->getFitPositionNode("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPosition(), Point(7, 8));
    // The names in the document become the numeric types: BothXY is 2 and MinEdge is 0.
    EXPECT_EQ(p->getPositionEdgeFitType(), 2);
    EXPECT_EQ(p->getPositionValuePoint(), Point(0, 10));
    ASSERT_NE(set->getFitSizeNode("s"), nullptr);
    EXPECT_EQ(set->getFitSizeNode("s")->getSizeEdgeFitType(), 0);
    // Children are built after their parent's attributes: they are sized on entering.
    EXPECT_EQ(set->getElfNode("c")->getContentSize(), Size(0, 0));
    ASSERT_NE(set->getFitScaleNode("k"), nullptr);
    EXPECT_EQ(set->getFitAllNode("a")->getSizeWeightPoint(), Point(0.1f, 0.1f));
    // The lookup is by type as well as by name: "s" exists, but as a size node, so asking for a
    // position node gives null.
    EXPECT_EQ(set->getFitPositionNode("s"), nullptr);

    ElfScene* scene = ElfScene::create();
    scene->addChild(set->getRootCCNode());
    Director::getInstance()->runWithScene(scene);
    step();
    // 400 times 0.75 is 300, and 200 times 0.5 plus 10 is 110. The size node takes half of the
    // shorter edge, 200, for both sides and passes 100 x 100 on to its child.
    EXPECT_EQ(NodeHelper::getPositionInScreen(p), Point(300, 110));
    EXPECT_EQ(set->getFitSizeNode("s")->getContentSize(), Size(100, 100));
    EXPECT_EQ(set->getElfNode("c")->getContentSize(), Size(100, 100));
    // The document gave it no Scale (0, 0); the fit replaces it on entering.
    EXPECT_FLOAT_EQ(set->getFitScaleNode("k")->getScaleX(), 4);
    EXPECT_FLOAT_EQ(set->getFitScaleNode("k")->getScaleY(), 2);
    // No edge type is given, so each axis uses its own edge: 400 and 200 times 0.1.
    EXPECT_EQ(set->getFitAllNode("a")->getContentSize(), Size(40, 20));
}

// A document node without Scale is scaled to nothing: a fitted child of it
// has no space to be placed in and keeps its position.
TEST_F(FitNodeTest, AParentScaledToNothingLeavesThePositionAlone) {
    NodeSet* set = build(R"(<ElfNode Visible="true" Size="100,100">
        <FitPositionNode FullName="p" Visible="true" Position="3,4" PositionFitEnable="true"
                         PositionWeightPoint="0.5,0.5"/>
    </ElfNode>)");
    ASSERT_NE(set, nullptr);
    // Capturing starts after the document is built, so the message checked below comes from
    // entering the scene.
    testing_support::LogCapture log;
    ElfScene* scene = ElfScene::create();
    scene->addChild(set->getRootCCNode());
    Director::getInstance()->runWithScene(scene);
    step();
    FitPositionNode* p = set->getFitPositionNode("p");
    EXPECT_EQ(p->getPosition(), Point(3, 4));
    // Placing the node needs the inverse of the parent's transform, and a scale of 0 has none.
    // Dividing by it would give infinite or undefined coordinates, so the fit must stop and leave
    // (3, 4).
    EXPECT_TRUE(std::isfinite(p->getPositionX()));
    EXPECT_TRUE(log.contains("cannot be inverted"));
}
