/*
 * Checks a container that lines its children up edge to edge in one of four directions and takes
 * its own size from them. Along the line, a child's extent and anchor decide its position; across
 * it, the position is 0 and the largest child sets the size. Some cases call layout() directly,
 * others run the line in a scene, where the next frame answers the need-layout flag. Nested lines
 * and lines built from XML go through the same layout.
 */
#include "ElfTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/LinearLayoutNode.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;

namespace {

class LinearLayoutNodeTest : public elf_testing::ElfTest {
protected:
    // With the default anchor, the position read back is the centre of the box.
    ElfNode* box(float w, float h, Point anchor = Point(0.5f, 0.5f)) {
        ElfNode* n = ElfNode::create();
        n->setContentSize(Size(w, h));
        n->setAnchorPoint(anchor);
        return n;
    }
    // Runs the line in a scene, so it lays out in the frame's walk.
    ElfScene* run(Node* node) {
        ElfScene* scene = ElfScene::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }
};

} // namespace

TEST_F(LinearLayoutNodeTest, FourOrientationsPlaceChildrenEdgeToEdgeByTheirAnchors) {
    struct Case {
        int orientation;
        Size size;
        Point first, second;
    };
    // Children 40 x 10 (anchor 0.5, 0.5) and 60 x 30 (anchor 0, 1).
    const Case cases[] = {
        {0, Size(100, 30), Point(-30, 0), Point(-10, 0)},
        {2, Size(100, 30), Point(30, 0), Point(-50, 0)},
        {1, Size(60, 40), Point(0, 15), Point(0, 10)},
        {3, Size(60, 40), Point(0, -15), Point(0, 20)},
        {7, Size(100, 30), Point(-30, 0), Point(-10, 0)}, // unknown: as 0
    };
    // In orientation 0 the line runs from -50 to 50: the first box is centred at -50 + 20 = -30,
    // and the second begins at -10, where its x anchor of 0 lies. Orientation 2 starts from the
    // right: 50 - 20 = 30, then the left edge at -50. In orientation 1 the height is 10 + 30 = 40,
    // so the first is at 20 - 5 = 15 and the second's top anchor at 10. Orientation 3 builds
    // upwards from -20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        LinearLayoutNode* line = LinearLayoutNode::create();
        line->setOrientation(c.orientation);
        ElfNode* a = box(40, 10);
        ElfNode* b = box(60, 30, Point(0, 1));
        line->addChild(a);
        line->addChild(b);
        line->layout();
        EXPECT_EQ(line->getContentSize(), c.size);
        EXPECT_EQ(a->getPosition(), c.first);
        EXPECT_EQ(b->getPosition(), c.second);
        EXPECT_FALSE(line->getNeedLayout());
    }
}

TEST_F(LinearLayoutNodeTest, ScaledChildrenCountTheirMagnitudeUnlessSwitchedOff) {
    LinearLayoutNode* line = LinearLayoutNode::create();
    ElfNode* a = box(40, 10);
    a->setScale(-2);
    line->addChild(a);
    line->addChild(box(60, 10));
    line->layout();
    // A scale of -2 counts as 2: the width is 80 + 60 and the height 20. The child is centred at
    // -70 + 40 = -30.
    EXPECT_EQ(line->getContentSize(), Size(140, 20));
    EXPECT_EQ(a->getPosition(), Point(-30, 0));
    line->setCalcSizeWithScale(false);
    line->layout();
    // Without the scale, -50 + 20 is again -30, so it is the size that tells the two settings
    // apart.
    EXPECT_EQ(line->getContentSize(), Size(100, 10));
    EXPECT_EQ(a->getPosition(), Point(-30, 0));
}

TEST_F(LinearLayoutNodeTest, StructuralChangesLayOutInTheFramesWalk) {
    LinearLayoutNode* line = LinearLayoutNode::create();
    ElfNode* a = box(40, 10);
    ElfNode* b = box(60, 10);
    line->addChild(a);
    line->addChild(b);
    EXPECT_TRUE(line->getNeedLayout());
    run(line);
    EXPECT_FALSE(line->getNeedLayout());
    EXPECT_EQ(line->getContentSize(), Size(100, 10));
    EXPECT_EQ(a->getPosition(), Point(-30, 0));
    EXPECT_EQ(b->getPosition(), Point(20, 0));

    // A child that changes size is laid out again in the same frame's update.
    a->setContentSize(Size(20, 10));
    EXPECT_TRUE(line->getNeedLayout());
    step();
    EXPECT_EQ(line->getContentSize(), Size(80, 10));
    // The line now runs from -40 to 40, which puts b at -40 + 20 + 30 = 10.
    EXPECT_EQ(b->getPosition(), Point(10, 0));

    // The orientation alone waits for the next change.
    line->setOrientation(1);
    EXPECT_FALSE(line->getNeedLayout());
    step();
    EXPECT_EQ(line->getContentSize(), Size(80, 10));
    // Reordering asks for a layout, and that pass also picks up orientation 1: 60 wide and 10 + 10
    // high.
    line->reorderChild(a, 5);
    EXPECT_TRUE(line->getNeedLayout());
    step();
    EXPECT_EQ(line->getContentSize(), Size(60, 20));

    line->removeChild(b, true);
    EXPECT_TRUE(line->getNeedLayout());
    step();
    EXPECT_EQ(line->getContentSize(), Size(20, 10));
    line->removeAllChildrenWithCleanup(true);
    step();
    EXPECT_EQ(line->getContentSize(), Size(0, 0));

    // Auto layout follows sizes that change without telling anyone.
    Node* plain = Node::create();
    // Unlike the ElfNodes above, a plain Node does not ask its parent for a layout when resized,
    // so the line keeps the 10 by 10 it measured first.
    plain->setContentSize(Size(10, 10));
    line->addChild(plain);
    step();
    plain->setContentSize(Size(30, 10));
    step();
    EXPECT_EQ(line->getContentSize(), Size(10, 10));
    // With auto layout on, the line measures again although no child has asked for it.
    line->setAutoLayout(true);
    step();
    EXPECT_EQ(line->getContentSize(), Size(30, 10));
}

TEST_F(LinearLayoutNodeTest, NestedLinesSettleWithinOneFrame) {
    LinearLayoutNode* outer = LinearLayoutNode::create();
    LinearLayoutNode* inner = LinearLayoutNode::create();
    inner->setOrientation(1);
    ElfNode* tall = box(10, 20);
    inner->addChild(tall);
    inner->addChild(box(10, 20));
    outer->addChild(box(30, 10));
    outer->addChild(inner);
    run(outer);
    EXPECT_EQ(outer->getContentSize(), Size(40, 40));
    // The outer line is 30 + 10 wide, so the inner one is centred at -20 + 30 + 5 = 15.
    EXPECT_EQ(inner->getPosition(), Point(15, 0));

    // The change climbs two levels: the inner line has to become 50 wide before the outer one can
    // measure 30 + 50 = 80. The inner position stays 15, since -40 + 30 + 25 gives the same.
    tall->setContentSize(Size(50, 20));
    step();
    EXPECT_EQ(inner->getContentSize(), Size(50, 40));
    EXPECT_EQ(outer->getContentSize(), Size(80, 40));
    EXPECT_EQ(inner->getPosition(), Point(15, 0));
    EXPECT_FALSE(outer->getNeedLayout());
    EXPECT_FALSE(inner->getNeedLayout());
}

TEST_F(LinearLayoutNodeTest, DocumentElementReadsItsSwitches) {
    XMLFactory::setConvertScaleFactor(1.0f);
    std::string xml = R"(<ElfNode FullName="root" Visible="true" Size="200,100">
        <LinearLayoutNode FullName="col" Orientation="Vertical_B2T" AutoLayout="true" Visible="true">
            <ElfNode Size="20,10" AnchorPosition="0.5,0.5" Scale="1,2" Visible="true"/>
            <ElfNode Size="20,10" AnchorPosition="0.5,0.5" Scale="1,1" Visible="true"/>
        </LinearLayoutNode>
        <LinearLayoutNode FullName="plain" Visible="true"/>
    </ElfNode>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "line.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<Ref> keep(set->getRootObject());
    LinearLayoutNode* col = set->getLinearLayoutNode("col");
    ASSERT_NE(col, nullptr);
    // A look-up by the base type finds the same node, while one by a type the node does not have
    // gives null.
    EXPECT_EQ(set->getListContainerNode("col"), col);
    EXPECT_EQ(set->getLinearLayoutNode("root"), nullptr);
    EXPECT_EQ(col->getOrientation(), 3);
    EXPECT_TRUE(col->getAutoLayout());
    // A missing boolean reads as false.
    EXPECT_FALSE(col->getCalcSizeWithScale());
    col->layout();
    // The first child's scale of 1,2 is left out because the switch reads as false; counted, the
    // height would be 20 + 10 = 30.
    EXPECT_EQ(col->getContentSize(), Size(20, 20));
    LinearLayoutNode* plain = set->getLinearLayoutNode("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getOrientation(), 0);
    EXPECT_FALSE(plain->getAutoLayout());
}
