/*
 * Checks how three containers place their children: a row or column with equal steps, a grid of
 * equal cells, and rows that wrap at a designed width. Boxes of known size go in, then layout() is
 * called directly or a scene draws a frame, and the resulting positions are compared with numbers
 * worked out by hand. Positions count from the parent's centre with y upwards. A change raises the
 * need-layout flag, and the next draw places the children and clears it. The last case builds the
 * containers from XML with a length scale.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/Layout2DNode.h"
#include "Extends/node/LayoutNode.h"
#include "Extends/node/LinearLayout2D.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/scene/Director.h"

#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;

namespace {

class LayoutNodeTest : public elf_testing::ElfTest {
protected:
    ElfNode* box(float w, float h) {
        ElfNode* n = ElfNode::create();
        n->setContentSize(Size(w, h));
        return n;
    }
    void fill(Node* parent, int n, float w = 10, float h = 10) {
        for (int i = 0; i < n; ++i) parent->addChild(box(w, h));
    }
    // The index follows the parent's current child order, so after a z-order change it can name
    // another child. The cast is unchecked: the children must be ElfNodes.
    Point childPos(Node* parent, int i) {
        return static_cast<ElfNode*>(parent->getChildren()->objectAtIndex(i))->getPosition();
    }
    void show(Node* node) {
        ElfScene* scene = ElfScene::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        step();
    }
    // Returns null when the text cannot be parsed or built. The scale factor is static in
    // XMLFactory, so it is set for each build rather than taken as an earlier one left it.
    NodeSet* build(const std::string& xml, float scale = 1.0f) {
        XMLFactory::setConvertScaleFactor(scale);
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "layout.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set) keep = set->getRootObject();
        heldSet = set;
        return set;
    }
    std::unique_ptr<TiXmlDocument> doc;
    // These two references keep the raw set pointer returned by build, and the nodes found through
    // it, usable until the next build.
    RefPtr<Ref> keep;
    RefPtr<NodeSet> heldSet;
};

} // namespace

TEST_F(LayoutNodeTest, EightModesAndTheirOneCoordinate) {
    struct Case {
        int mode;
        Point first, last;
    };
    // The default step is 100. Three children span 2 * 100, so the centred modes 0 to 3 begin 100
    // away from the middle, while modes 4 to 7 begin at 0 and end 200 away. Modes 8 and -1 are out
    // of range and act as 0.
    const Case cases[] = {
        {0, Point(-100, 0), Point(100, 0)}, {1, Point(100, 0), Point(-100, 0)},
        {2, Point(0, -100), Point(0, 100)}, {3, Point(0, 100), Point(0, -100)},
        {4, Point(0, 0), Point(200, 0)},    {5, Point(0, 0), Point(-200, 0)},
        {6, Point(0, 0), Point(0, 200)},    {7, Point(0, 0), Point(0, -200)},
        {8, Point(-100, 0), Point(100, 0)}, {-1, Point(-100, 0), Point(100, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LayoutNode* row = LayoutNode::create();
        // A size unrelated to the children, to show below that layout() leaves the node's own size
        // alone.
        row->setContentSize(Size(33, 44));
        row->setMode(c.mode);
        fill(row, 3);
        row->layout();
        EXPECT_EQ(childPos(row, 0), c.first);
        EXPECT_EQ(childPos(row, 2), c.last);
        EXPECT_EQ(row->getContentSize(), Size(33, 44));
    }
    EXPECT_EQ(NodeHelper::toLayoutNode(LayoutNode::create()) != nullptr, true);
    EXPECT_EQ(NodeHelper::toLayoutNode(ElfNode::create()), nullptr);
}

TEST_F(LayoutNodeTest, LaysOutWhenDrawnAfterAChange) {
    LayoutNode* row = LayoutNode::create();
    fill(row, 2);
    show(row);
    EXPECT_FALSE(row->getNeedLayout());
    EXPECT_EQ(childPos(row, 0), Point(-50, 0));
    row->setSpace(100);
    row->setMode(0);
    EXPECT_FALSE(row->getNeedLayout()); // same values: nothing to do
    row->setSpace(40);
    EXPECT_TRUE(row->getNeedLayout());
    step();
    EXPECT_EQ(childPos(row, 0), Point(-20, 0));

    // A re-sort after a z-order change is laid out in the same draw.
    ElfNode* first = static_cast<ElfNode*>(row->getChildren()->objectAtIndex(0));
    // The higher z moves the child from index 0 to index 1, so with a step of 40 it goes from -20
    // to 20.
    first->setZOrder(3);
    step();
    EXPECT_EQ(first->getPosition(), Point(20, 0));
    row->removeChild(first, true);
    EXPECT_TRUE(row->getNeedLayout());
    step();
    EXPECT_EQ(childPos(row, 0), Point(0, 0));
}

TEST_F(LayoutNodeTest, GridCellsFromTheTopLeft) {
    Layout2DNode* grid = Layout2DNode::create();
    fill(grid, 5);
    // The defaults are two columns of 50 by 50 cells without margins. Five children need three
    // rows, hence 100 by 150; the first centre is (-50 + 25, 75 - 25) and the fifth lies two rows
    // lower.
    grid->layout();
    EXPECT_EQ(grid->getContentSize(), Size(100, 150));
    EXPECT_EQ(childPos(grid, 0), Point(-25, 50));
    EXPECT_EQ(childPos(grid, 1), Point(25, 50));
    EXPECT_EQ(childPos(grid, 4), Point(-25, -50));

    // Cell halves are whole points; the grid's own half is not.
    grid->setDimensionX(3);
    grid->setDimensionXSpace(25);
    grid->setDimensionYSpace(15);
    grid->setMarginLeft(1);
    grid->setMarginTop(2);
    grid->setMarginRight(0);
    grid->setMarginBottom(4);
    // A column count below 1 is ignored, so 3 stays.
    grid->setDimensionX(0);
    grid->setDimensionX(-1);
    EXPECT_EQ(grid->getDimensionX(), 3);
    grid->layout();
    // Width 1 + 3 * 25 + 0 = 76, height 2 + 2 * 15 + 4 = 36. Half a cell is 12 and 7, with the
    // fraction dropped.
    EXPECT_EQ(grid->getContentSize(), Size(76, 36));
    EXPECT_EQ(childPos(grid, 0), Point(-38 + 1 + 12, 18 - 2 - 7));
    EXPECT_EQ(childPos(grid, 4), Point(-38 + 1 + 12 + 25, 18 - 2 - 7 - 15));
    // Index 5 has no child; the position comes from the index alone, here row 1, column 2.
    EXPECT_EQ(grid->getPos(5), Point(-38 + 1 + 12 + 50, 18 - 2 - 7 - 15));

    // Laid out in its draw after a change.
    grid->setDimensionX(5);
    show(grid);
    EXPECT_EQ(grid->getContentSize(), Size(126, 21));
    Layout2DNode* empty = Layout2DNode::create();
    empty->layout();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(LayoutNodeTest, WrappedRows) {
    LinearLayout2D* rows = new LinearLayout2D(); // as scripts make it
    RefPtr<LinearLayout2D> hold(rows);
    // The new object starts with one reference and the RefPtr adds another, so this release leaves
    // hold as the owner.
    rows->release();
    rows->updateChildPos();
    EXPECT_EQ(rows->getContentSize(), Size(200, 0));

    ElfNode* a = box(80, 10);
    ElfNode* b = box(80, 20);
    ElfNode* c = box(80, 30);
    rows->addChild(a);
    rows->addChild(b);
    rows->addChild(c);
    rows->setHorizontalAlign(2);
    rows->setSingleLineAlign(1);
    rows->layout();
    // 80 + 80 fits into 200 but a third 80 does not, so c wraps. A row is as high as its tallest
    // child: 20 + 30 = 50. From the top at 25, the row centres are 25 - 10 = 15 and 25 - 20 - 15 =
    // -10. Align 2 centres both rows; the single-line align has no say while there are two.
    EXPECT_EQ(rows->getContentSize(), Size(200, 50));
    EXPECT_EQ(a->getPosition(), Point(-40, 15));
    EXPECT_EQ(b->getPosition(), Point(40, 15));
    EXPECT_EQ(c->getPosition(), Point(0, -10));

    // One row: the single-line align; outside 0..2: left.
    rows->setDesignedWidth(300);
    rows->setSpace(10);
    rows->layout();
    EXPECT_EQ(rows->getContentSize(), Size(300, 30));
    // A child takes its width plus the space, 90, and sits in the middle of that slot. Align 1 is
    // right, so the row starts at 150 - 3 * 90 = -120.
    EXPECT_EQ(a->getPosition(), Point(150 - 270 + 45, 0));
    rows->setSingleLineAlign(7);
    rows->layout();
    EXPECT_EQ(a->getPosition(), Point(-150 + 45, 0));

    // A first child wider than the width leaves an empty first row.
    rows->setDesignedWidth(60);
    rows->setSpace(0);
    rows->setHorizontalAlign(0);
    rows->layout();
    // Row heights 0, 10, 20 and 30 add up to 60, so c is centred at 30 - 10 - 20 - 15 = -15.
    EXPECT_EQ(rows->getContentSize(), Size(60, 60));
    EXPECT_EQ(a->getPosition(), Point(10, 25));
    EXPECT_EQ(c->getPosition(), Point(10, -15));

    // Drawn after a change, it lays out.
    a->setContentSize(Size(20, 10));
    EXPECT_TRUE(rows->getNeedLayout());
    show(rows);
    EXPECT_FALSE(rows->getNeedLayout());
}

TEST_F(LayoutNodeTest, DocumentsScaleLengthsButNotCounts) {
    testing_support::LogCapture log;
    NodeSet* set = build(R"(<ElfNode Visible="true">
        <LayoutNode FullName="row" Visible="true" LayoutSpace="30" LayoutMode="Top2BottomFixed">
            <ElfNode/><ElfNode/>
        </LayoutNode>
        <LayoutNode FullName="odd" Visible="true" LayoutMode="Diagonal"/>
        <Layout2DNode FullName="grid" Visible="true" DimensionX="0" MarginTop="3" DimensionXSpace="15"
                      DimensionYSpace="21"><ElfNode/><ElfNode/><ElfNode/></Layout2DNode>
        <Layout2DNode FullName="three" Visible="true" DimensionX="3"/>
    </ElfNode>)",
                         2.5f);
    ASSERT_NE(set, nullptr);
    LayoutNode* row = set->getLayoutNode("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getSpace(), 75.0f);
    EXPECT_EQ(row->getMode(), 7);
    EXPECT_TRUE(row->getNeedLayout());
    // An unknown mode name logs one error and leaves mode 0.
    EXPECT_EQ(set->getLayoutNode("odd")->getMode(), 0);
    EXPECT_TRUE(log.contains("ERROR Layout Type Diagonal!"));
    EXPECT_EQ(log.count("ERROR Layout Type"), 1);
    Layout2DNode* grid = set->getLayout2DNode("grid");
    ASSERT_NE(grid, nullptr);
    // The document's 0 is refused, so the default 2 remains. The scaled lengths lose their
    // fraction: 7.5 becomes 7, 37.5 becomes 37 and 52.5 becomes 52.
    EXPECT_EQ(grid->getDimensionX(), 2);
    EXPECT_EQ(grid->getMarginTop(), 7);
    EXPECT_EQ(grid->getDimensionXSpace(), 37);
    EXPECT_EQ(grid->getDimensionYSpace(), 52);
    EXPECT_EQ(set->getLayout2DNode("three")->getDimensionX(), 3);
    EXPECT_EQ(set->getLayout2DNode("row"), nullptr);
    row->layout();
    EXPECT_EQ(childPos(row, 1), Point(0, -75));
}
