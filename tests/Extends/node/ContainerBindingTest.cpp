/*
 * Drives the container, clip, fit, stencil and picture nodes from Lua to check their binding. The
 * tests first ask whether the expected method names exist on each class, then run a script that
 * builds nodes, joins what it reads into the global `result` and compares that text with one
 * expected string. Objects made in C++ reach the scripts as globals, through pushObject and
 * lua_setglobal. Globals last from one eval to the next within a test, but each test starts with a
 * new engine. Reference counts are read after a step, once the frame has let go of temporary
 * references.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "Extends/node/ElfScene.h"
#include "engine/script/LuaEngine.h"
#include "engine/scene/Director.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

// Scripts build the container, clip and delegate nodes through the binding.
class ContainerBinding : public elf_testing::ElfTest {
protected:
    // The old engine has to go before init_lua_extends sets up the next; otherwise globals such as
    // keptSize would carry over from an earlier test.
    void SetUp() override {
        ElfTest::SetUp();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    // Returns the names that are not functions on the class, joined by spaces, so an empty string
    // means all were found and a failure prints the missing ones. Names are split at white space
    // and both arguments are pasted into the script, so cls must be a global class and names must
    // hold no single quote. Plain indexing also finds inherited methods.
    std::string missing(const char* cls, const char* names) {
        return eval(std::string("local missing = {} for name in ('") + names +
                    "'):gmatch('%S+') do if type(" + cls +
                    "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                    "result = table.concat(missing, ' ')");
    }
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(ContainerBinding, DelegateNodes) {
    EXPECT_EQ(missing("ElfDelegateNode",
                      "new new_local delete setResid setAnchorPoint setContentSize getContentSize updateColor "
                      "updateDelegateNodeContentSize draw"),
              "");
    EXPECT_EQ(missing("DelegateDrawNode", "new new_local delete create setDelegateNode"), "");
    // rawget skips the base classes: a `create` inherited from ElfNode would pass a plain lookup,
    // but ElfDelegateNode must not have one of its own.
    EXPECT_EQ(eval("result = tostring(rawget(ElfDelegateNode, 'create')) .. ' ' .. "
                   "tostring(rawget(ElfDelegateNode, 'setDelegateNode'))"),
              "nil nil");

    // The size a script reads is its own copy, good after the nodes are gone;
    // and a proxy nobody keeps lets go of the delegate it drew.
    RefPtr<ElfNode> shown = ElfNode::create();
    lua_State* L = lua->getLuaState();
    lua->pushObject(shown.get(), "ElfNode");
    lua_setglobal(L, "shown");
    EXPECT_EQ(eval(R"(
        local pic = ElfNode:create()
        pic:setResid("red.png")
        local proxy = DelegateDrawNode:create()
        proxy:setDelegateNode(pic)
        keptSize = proxy:getContentSize()
        DelegateDrawNode:create():setDelegateNode(shown)
        result = keptSize.width)"),
              "20");
    // The second proxy in the script had no variable to hold it, yet it lives until the frame ends
    // and still retains its delegate.
    EXPECT_GT(shown->retainCount(), 1u);
    step();
    // The one count left is the RefPtr's. The script global `shown` still names the node but holds
    // no reference to it.
    EXPECT_EQ(shown->retainCount(), 1u);
    // keptSize was made a global so that this second script can read it after the step. 20 by 10
    // is the size of red.png, which the proxy took from its delegate.
    EXPECT_EQ(eval("result = keptSize.width .. ' ' .. keptSize.height"), "20 10");
}

TEST_F(ContainerBinding, LinesAndClips) {
    EXPECT_EQ(missing("LinearLayoutNode",
                      "new new_local delete layout setNeedLayout getOrientation setOrientation create "
                      "getCalcSizeWithScale setCalcSizeWithScale getAutoLayout setAutoLayout onEnter onExit update visit"),
              "");
    EXPECT_EQ(missing("ClipNode", "new new_local delete getClipable setClipable isInClipSize create visit"), "");
    // A vertical line is as wide as its widest child, 60, and as high as their sum, 10 + 30 = 40.
    // Positions count from the centre, so the top is at 20: the first child sits at 20 - 5 = 15
    // and the second at 20 - 10 - 15 = -5. With clipping off, isInClipSize refuses even a point
    // such as (0, 0). The line also answers to getListContainerNode, its base type, but not to
    // getClipNode.
    EXPECT_EQ(eval(R"(
        local line = LinearLayoutNode:create()
        line:setOrientation(Vertical)
        local a = ElfNode:create() a:setContentSize(CCSize(40, 10))
        local b = ElfNode:create() b:setContentSize(CCSize(60, 30))
        line:addChild(a) line:addChild(b)
        line:layout()
        local clip = ClipNode:create()
        local was = clip:getClipable()
        clip:setClipable(false)
        local set = NodeSet:create()
        set:put("line", line) set:put("clip", clip)
        result = table.concat({line:getWidth(), line:getHeight(), a:getPosition().y, b:getPosition().y,
                               tostring(was), tostring(clip:getClipable()), tostring(clip:isInClipSize(0, 0)),
                               tostring(set:getLinearLayoutNode("line") == line),
                               tostring(set:getListContainerNode("line") == line),
                               tostring(set:getClipNode("clip") == clip), tostring(set:getClipNode("line"))}, " "))"),
              "60 40 15 -5 true false false true true true nil");
}

TEST_F(ContainerBinding, LayoutAndFitNodes) {
    EXPECT_EQ(missing("LayoutNode",
                      "new new_local delete create setSpace getSpace setNeedLayout setMode getMode updateChildPos layout "
                      "visit"),
              "");
    EXPECT_EQ(missing("Layout2DNode",
                      "new new_local delete create layout getMarginTop setMarginTop getMarginBottom setMarginBottom "
                      "getMarginLeft setMarginLeft getMarginRight setMarginRight getDimensionX setDimensionX "
                      "getDimensionXSpace setDimensionXSpace getDimensionYSpace setDimensionYSpace calcSize calcPos getPos "
                      "setNeedLayout visit"),
              "");
    EXPECT_EQ(missing("LinearLayout2D",
                      "new new_local delete layout updateChildPos getDesignedWidth setDesignedWidth getHorizontalAlign "
                      "setHorizontalAlign getSingleLineAlign setSingleLineAlign getSpace setSpace setNeedLayout"),
              "");
    const char* groups[][2] = {{"FitPositionNode", "Position"}, {"FitScaleNode", "Scale"}, {"FitSizeNode", "Size"},
                               {"FitAllNode", "Position"},     {"FitAllNode", "Scale"},   {"FitAllNode", "Size"}};
    for (auto& g : groups) {
        // Builds the names from the group, for example effectScale, setScaleFitEnable and
        // getScaleFitEnable. FitAllNode appears three times because it has to offer all three
        // groups.
        std::string names = "new new_local delete create onEnter effect" + std::string(g[1]);
        for (const char* op : {"FitEnable", "EdgeFitType", "WeightPoint", "ValuePoint"})
            names += std::string(" set") + g[1] + op + " get" + g[1] + op;
        EXPECT_EQ(missing(g[0], names.c_str()), "") << g[0];
    }
    EXPECT_EQ(missing("FitSizeNode", "setEffectChildrenSize getEffectChildrenSize"), "");
    EXPECT_EQ(missing("FitAllNode", "setEffectChildrenSize getEffectChildrenSize"), "");

    // Two blocks of 80 fit in the width of 200 and a third would need 240, so it starts a second
    // row and the height is 2 x 10 = 20. The dimension of -1 reads back as 2. Changing w.x alters
    // the script's copy alone, so the weight point still reads 0. Enabling the fit applies the
    // value point at once: the scales are 2 and 3 without a frame in between.
    EXPECT_EQ(eval(R"(
        local rows = LinearLayout2D:new()
        for i = 1, 3 do local b = ElfNode:create() b:setContentSize(CCSize(80, 10)) rows:addChild(b) end
        rows:layout()
        local grid = Layout2DNode:create()
        grid:setDimensionX(-1)
        local row = LayoutNode:create()
        row:setMode(Top2Bottom)
        local fit = FitScaleNode:create()
        local w = fit:getScaleWeightPoint()
        w.x = 5
        fit:setScaleValuePoint(CCPoint(2, 3))
        fit:setScaleFitEnable(true)
        local set = NodeSet:create()
        set:put("row", row) set:put("grid", grid) set:put("fit", fit)
        result = table.concat({rows:getWidth(), rows:getHeight(), grid:getDimensionX(), row:getMode(),
                               fit:getScaleWeightPoint().x, fit:getScaleX(), fit:getScaleY(),
                               tostring(NodeHelper:toLayoutNode(row) == row), tostring(set:getLayoutNode("row") == row),
                               tostring(set:getLayout2DNode("grid") == grid), tostring(set:getFitScaleNode("fit") == fit),
                               tostring(set:getFitAllNode("fit"))}, " "))"),
              "200 20 2 3 0 2 3 true true true true nil");

    // Made with new, the rows belong to the parent they are added to alone.
    RefPtr<ElfNode> holder = ElfNode::create();
    lua->pushObject(holder.get(), "ElfNode");
    lua_setglobal(lua->getLuaState(), "holder");
    EXPECT_EQ(eval("holder:addChild(LinearLayout2D:new()) LinearLayout2D:new() result = holder:getChildrenCount()"), "1");
    // Until the frame ends, the reference that came with `new` may still be pending. A count above
    // 1 afterwards would mean the row outlives its parent.
    step();
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(static_cast<Ref*>(holder->getChildren()->objectAtIndex(0))->retainCount(), 1u);
}

TEST_F(ContainerBinding, StencilTrainAndNinePatchNodes) {
    EXPECT_EQ(missing("StencilBeginNode",
                      "new new_local delete create bindStencilNode setStencilInside getStencilInside setAlphaTestEnable "
                      "getAlphaTestEnable getStencilEnable setStencilEnable visit"),
              "");
    EXPECT_EQ(missing("StencilEndNode", "new new_local delete create getStencilEnable setStencilEnable visit"), "");
    EXPECT_EQ(missing("TrainNode",
                      "new new_local delete create getOrientation setOrientation addResid cleanResids setSpeed getSpeed "
                      "setInnerValue getInnerValue drawByValueAndOrientation getDrawer update draw"),
              "");
    // Each of the nine parts adds a pair, such as getLTResid and setLTResid.
    std::string joint = "new new_local delete create updateNodeArray bindBatchDraw setContentSize";
    for (const char* p : {"LT", "LM", "LB", "MT", "MM", "MB", "RT", "RM", "RB"})
        joint += std::string(" get") + p + "Resid set" + p + "Resid";
    EXPECT_EQ(missing("Joint9Node", joint.c_str()), "");
    EXPECT_EQ(missing("Scale9Node",
                      "new new_local delete setCapInsets getCapInsets setCapInsetsX getCapInsetsX setCapInsetsY "
                      "getCapInsetsY setCapInsetsWidth getCapInsetsWidth setCapInsetsHeight getCapInsetsHeight create "
                      "load setResid"),
              "");

    // The stencil node is bound to itself, which the script must survive. Setting insets.x to 99
    // changes a copy, and the insets outlast a change of picture, so getCapInsetsX stays 10 while
    // the width becomes 16 with cell.png. The train's drawer takes its width of 20 from red.png. A
    // train is also found by getClipNode, its base type, whereas asking for a StencilBeginNode as
    // a StencilEndNode gives nil.
    EXPECT_EQ(eval(R"(
        local begin = StencilBeginNode:create()
        begin:setStencilInside(false)
        begin:bindStencilNode(begin)
        local train = TrainNode:create()
        train:addResid("red.png")
        train:setOrientation(Vertical)
        local nine = Scale9Node:create()
        nine:setResid("frame.png")
        nine:setCapInsets(CCRect(10, 10, 10, 10))
        local insets = nine:getCapInsets()
        insets.x = 99
        nine:setResid("cell.png")
        local joint = Joint9Node:create()
        joint:setMMResid("red.png")
        joint:setContentSize(CCSize(100, 60))
        local set = NodeSet:create()
        set:put("b", begin) set:put("t", train) set:put("n", nine) set:put("j", joint)
        result = table.concat({tostring(begin:getStencilInside()), train:getDrawer():getWidth(), train:getOrientation(),
                               nine:getCapInsetsX(), nine:getWidth(), joint:getMMResid(),
                               tostring(set:getStencilBeginNode("b") == begin), tostring(set:getTrainNode("t") == train),
                               tostring(set:getClipNode("t") == train), tostring(set:getScale9Node("n") == nine),
                               tostring(set:getJoint9Node("j") == joint), tostring(set:getStencilEndNode("b"))}, " "))"),
              "false 20 1 10 16 red.png true true true true true nil");
}
