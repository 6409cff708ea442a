/*
 * Tests how maps and pull-down panels move, then how documents and scripts build and drive them
 * together with lists and bars. The movement tests need no scene: they set a state, call update
 * with a chosen time step and read the result back. The document test parses XML through the
 * fixture and looks the finished nodes up by FullName in the returned set. The script test does
 * its setup in Lua and then runs frames in a scene, so that the list's visibility listener is
 * called.
 */
#include "ElfTestSupport.h"
#include "ScriptEval.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/BarNode.h"
#include "Extends/node/LinearLayoutNode.h"
#include "Extends/node/ListNode.h"
#include "Extends/node/ListScrollNode.h"
#include "Extends/node/MapNode.h"
#include "Extends/node/PullDownNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;

namespace {

class MapAndPullDownTest : public elf_testing::ElfTest {
protected:
    // A 100 x 100 map over 300 x 200 content.
    void makeMap(float rebound) {
        map = MapNode::create();
        map->setContentSize(Size(100, 100));
        map->setReboundRate(rebound);
        content = MapContainerNode::create();
        // The content can move half the difference in size to either side: (300 - 100) / 2 = 100
        // along x and (200 - 100) / 2 = 50 along y.
        content->setContentSize(Size(300, 200));
        map->addChild(content.get());
        map->setMapContainer(content.get());
    }
    NodeSet* build(const std::string& xml) {
        // The fixture owns the parsed document, and the next build replaces it. Text that doesn't
        // parse gives a null set, which callers have to check.
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "lists.xml"));
        return doc ? XMLFactory::getInstance()->createWithElement(doc->RootElement()) : nullptr;
    }
    RefPtr<MapNode> map;
    RefPtr<MapContainerNode> content;
    std::unique_ptr<TiXmlDocument> doc;
};

} // namespace

TEST_F(MapAndPullDownTest, MapContentStopsOrBouncesAtItsEdges) {
    // At the edge the speed turns round, scaled by the rebound rate, and then slows by the frame's
    // factor of 0.95: -2 * 0.5 * 0.95 = -0.95. A rebound rate of 0 leaves no speed along that
    // axis.
    struct Case {
        float rebound, vx;
        float after;
    } cases[] = {{0.5f, 2, -0.95f}, {0, 2, 0}};
    for (auto& c : cases) {
        makeMap(c.rebound);
        content->setPosition(Point(100, 0)); // at the left edge: content may not move further right
        map->onScroll(content.get(), c.vx, 0.5f);
        map->update(1.0f / 60);
        EXPECT_FLOAT_EQ(content->getPosition().x, 100) << c.rebound;
        EXPECT_NEAR(map->getVelocity().x, c.after, 1e-5f) << c.rebound;
        EXPECT_NEAR(map->getVelocity().y, 0.5f * 0.95f, 1e-5f) << "the other axis coasts on";
    }
    map->onScroll(content.get(), 0.0009f, 0);
    map->update(1.0f / 60);
    EXPECT_EQ(map->getVelocity(), Point());

    // The content taken out while coasting: no dangling pointer, no crash.
    map->onScroll(content.get(), 1, 1);
    content->removeFromParent();
    content = nullptr;
    // The reference from create() still waits in the autorelease pool. Clearing the pool drops it
    // now, so that the next update runs after the content has been let go.
    PoolManager::getInstance()->getCurrentPool()->clear();
    map->update(1.0f / 60);
    map->setMapContainer(nullptr);
    map->update(1.0f / 60);
    EXPECT_EQ(map->getVelocity(), Point());
}

TEST_F(MapAndPullDownTest, PullDownPanelsFollowTheirPercentageFromTheFixedEdge) {
    RefPtr<PullDownNode> panel = PullDownNode::create();
    ElfNode* child = ElfNode::create();
    panel->addChild(child);
    panel->setOriginalSize(Point(200, 300));
    panel->setPercentage(40);
    // 40 percent of the height of 300 is 120, while the width stays whole. The anchor at y = 1
    // holds the top edge still as the height changes.
    EXPECT_EQ(panel->getContentSize(), Size(200, 120));
    EXPECT_EQ(panel->getAnchorPoint(), Point(0.5f, 1));
    // No time passes in this update; it is run so that the child's place is read after a frame.
    // The child then sits at half the height, 120 / 2 = 60.
    panel->update(0);
    EXPECT_EQ(child->getPosition(), Point(0, 60));

    panel->setPullDowmMode(6);
    panel->setMinLength(20);
    // Mode 6 scales both axes, and the minimum here comes from the width: 20 of 200 is 10 percent,
    // where 20 of 300 would be about 6.7.
    EXPECT_FLOAT_EQ(panel->getMinPercentage(), 10);
    EXPECT_EQ(panel->getAxes(), Point(1, 1));

    // Shown, then toggled at once: the animation turns towards the minimum.
    panel->setPercentage(50);
    panel->setShow(true);
    panel->update(0.1f);
    const float opening = panel->getPercentage();
    EXPECT_GT(opening, 50);
    // The new animation has to start from the percentage reached so far; starting from the full or
    // the former value would make the panel jump.
    panel->setToggle(true);
    EXPECT_FLOAT_EQ(panel->getPercentageStart(), opening);
    EXPECT_FLOAT_EQ(panel->getPercentageEnd(), 10);

    // Hidden with no minimum: nothing left, invisible on the frame after the life ran out.
    panel->setMinLength(0);
    panel->setHide(true);
    // 40 frames are two thirds of a second. The limit makes an animation that never ends fail the
    // check below instead of hanging the test.
    for (int i = 0; i < 40 && panel->isAnimating(); ++i) panel->update(1.0f / 60);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getContentSize(), Size(0, 0));

    // A panel with no height has no minimum percentage rather than a division by zero.
    RefPtr<PullDownNode> flat = PullDownNode::create();
    flat->setOriginalSize(Point(0, 0));
    flat->setMinLength(5);
    EXPECT_FLOAT_EQ(flat->getMinPercentage(), 0);
    // A negative life isn't taken over; half a second is read back.
    flat->setAnimateLife(-1);
    EXPECT_FLOAT_EQ(flat->getAnimateLife(), 0.5f);
}

TEST_F(MapAndPullDownTest, DocumentsBuildListsBarsMapsAndPanels) {
    // Lengths, sizes and points in the document are doubled by this factor, while percentages,
    // rates and modes are taken as written.
    XMLFactory::setConvertScaleFactor(2);
    NodeSet* set = build(R"(<manifest>
        <ListNode FullName="list" Visible="true" Scale="1,1" Size="50,50" SlipRate="0.9" VerticalAlign="Top"
                  HorizontalAlign="Right" AutoOutOfBounds="true" InterType="Bounce">
          <ListContainerNode FullName="rows" Visible="true" Scale="1,1" Name="rows" Orientation="Vertical"/>
          <ListScrollNode FullName="bar" Visible="true" Scale="1,1" Pic0="bar_cap.png" Pic1="bar_mid.png"
                          Pic2="bar_cap.png" LayoutMode="Top2Bottom" ExtendMode="Little_Big" Length="10"
                          FirstPoint="0,-20" LastPoint="0,20"/>
        </ListNode>
        <MapNode FullName="map" Visible="true" Scale="1,1" Size="50,50" SpeedRate="1">
          <ElfNode FullName="land" Visible="true" Scale="1,1" Name="#container" Size="300,300"/>
        </MapNode>
        <BarNode FullName="gauge" Visible="true" Scale="1,1" Pic0="bar_cap.png" Pic1="bar_mid.png"
                 Pic2="bar_cap.png" LayoutMode="Left2Right" ExtendMode="Big_Little" Length="35"/>
        <PullDownNode FullName="panel" Visible="true" Scale="1,1" PullDownMode="PullLeft" OriginalSize="100,50"
                      Percentage="50" MinLength="5" InterType="Linear"/>
      </manifest>)");
    ASSERT_NE(set, nullptr);
    ListNode* list = set->getListNode("list");
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getSlipRate(), 0.9f);
    EXPECT_FLOAT_EQ(list->getSpeedRate(), 0); // missing rates read 0
    EXPECT_EQ(list->getVerticalAlign(), 1);
    EXPECT_EQ(list->getHorizontalAlign(), 1);
    EXPECT_EQ(list->getInterType(), &InterHelper::Bounce);
    // The row container and the scroll bar are linked to the list because they are nested in its
    // element; the document has no attribute that names them.
    EXPECT_EQ(list->getContainer(), set->getListContainerNode("rows"));
    ASSERT_NE(list->getScrollBar(), nullptr);
    EXPECT_EQ(list->getScrollBar()->getListNode(), list);
    // The last point 0,20 and the length 10 are both doubled, to 0,40 and 20.
    EXPECT_EQ(list->getScrollBar()->getLastPoint(), Point(0, 40));
    EXPECT_FLOAT_EQ(list->getScrollBar()->getLength(), 20);

    MapNode* map = set->getMapNode("map");
    ASSERT_NE(map, nullptr);
    // The map's content is found by the Name "#container", while the set knows the same node by
    // its FullName.
    EXPECT_EQ(map->getMapContainer(), set->getElfNode("land"));
    EXPECT_FLOAT_EQ(map->getSlipRate(), 0);

    BarNode* gauge = set->getBarNode("gauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getExtendMode(), 1);
    EXPECT_FLOAT_EQ(gauge->getLength(), 70);
    // A length from a document is set at once, so the gauge is at 35 * 2 = 70 without a frame
    // having run.
    EXPECT_FALSE(gauge->isAnimating());

    PullDownNode* panel = set->getPullDownNode("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPullDowmMode(), 2);
    // The original size becomes 200 x 100, and mode 2 shrinks the width alone: 50 percent of 200
    // is 100.
    EXPECT_EQ(panel->getContentSize(), Size(100, 100));
    EXPECT_EQ(panel->getMinLength(), 10);
    EXPECT_FLOAT_EQ(panel->getAnimateLife(), 0.5f);
    XMLFactory::setConvertScaleFactor(1);
}

TEST_F(MapAndPullDownTest, ScriptsDriveListsWithTheirListeners) {
    // Removing the current engine first makes the scripts start in a fresh Lua state, without
    // globals from earlier ones.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    // Ten items of 40 make 400 of content, whose top alignment starts at -150. Item 5 lies 5 * 40
    // = 200 further on, so alignTo(5) puts the rows at 50. The listener counts indexes from 0 up
    // only, because hidden items are reported as negative complements. Converting the list to a
    // bar gives nil, not a wrongly typed object.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local list = ListNode:create()
        list:setContentSize(CCSize(100, 100))
        local rows = LinearLayoutNode:create()
        rows:setOrientation(1)
        list:setContainer(rows)
        list:addChild(rows)
        for i = 1, 10 do
            local item = ElfNode:create()
            item:setContentSize(CCSize(100, 40))
            list:addListItem(item)
        end
        shown = 0
        list:setItemVisibleListener(function(i) if i >= 0 then shown = shown + 1 end return 0 end)
        list:layout()
        list:alignTo(5)
        local scene = ElfScene:create()
        scene:addChild(list)
        CCDirector:sharedDirector():runWithScene(scene)
        local bar = BarNode:create()
        bar:setPic0("bar_cap.png") bar:setPic1("bar_mid.png") bar:setPic2("bar_cap.png")
        bar:setLength(70, false)
        local panel = PullDownNode:create()
        panel:setOriginalSize(ccp(10, 10))
        panel:setHide(false)
        result = table.concat({rows:getPosition().y, bar:getLength(), tostring(panel:isVisible()),
                               tolua.type(NodeHelper:toListNode(list)), tostring(NodeHelper:toBarNode(list))}, " ")
    )"),
              "50 70 false ListNode nil");
    step();
    // The layout and the first frame may already have counted items, so the counter goes back to 0
    // and the next step is counted alone.
    testing_support::evalScript(lua, "shown = 0");
    step();
    // One frame reports the items in the window: 5 and 6 whole, 7 in part, 4 touching its top edge.
    EXPECT_EQ(testing_support::evalScript(lua, "result = shown"), "4");
}
