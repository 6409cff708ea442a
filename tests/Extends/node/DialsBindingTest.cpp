/*
 * Runs Lua snippets against the script bindings for gauges, shapes, dials, tabs, seats and
 * carousels, and compares the string each snippet leaves in the global "result". Every test first
 * asks missing() for method names that are not bound, then runs a script that exercises the
 * behaviour. SetUp() replaces the script engine before each test, while globals last from one
 * eval() to the next inside a test. The touch test depends on that: its pad, scene and list of
 * phases are shared by several snippets and by touches sent from C++.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/node/ElfScene.h"
#include "engine/script/LuaEngine.h"
#include "engine/scene/Director.h"
#include "engine/view/GLView.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

// Scripts build the gauges, shapes, dials, tabs, pieces and carousels.
class DialsBinding : public elf_testing::ElfTest {
protected:
    // The old engine has to go before init_lua_extends() runs, and the pointer is fetched only
    // afterwards, because one taken earlier would belong to the removed engine. A failed assertion
    // here makes gtest skip the test body, so eval() never runs on a null engine.
    void SetUp() override {
        ElfTest::SetUp();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    // Builds a Lua chunk that looks up each space-separated name in the class table and joins
    // those that are not functions. An empty string therefore means that all are bound, and a
    // failure prints the absent names. The lookup is a plain index, so a method found through a
    // metatable counts as well. The names are pasted between single quotes and must not contain
    // one.
    std::string missing(const char* cls, const char* names) {
        return eval(std::string("local missing = {} for name in ('") + names +
                    "'):gmatch('%S+') do if type(" + cls +
                    "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                    "result = table.concat(missing, ' ')");
    }
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(DialsBinding, GaugesAndShapes) {
    EXPECT_EQ(missing("ElfProgressTimer",
                      "new new_local delete getType getPercentage getSprite initWithSprite setPercentage setSprite "
                      "setType setReverseProgress setAnchorPoint setColor getColor getOpacity setOpacity "
                      "setOpacityModifyRGB isOpacityModifyRGB isReverseDirection setReverseDirection "
                      "progressWithSprite create"),
              "");
    EXPECT_EQ(missing("ProgressNode", "new new_local delete create setPercentageInTime"), "");
    EXPECT_EQ(missing("RectangleNode", "new new_local delete setShaderProgram create"), "");
    EXPECT_EQ(missing("ShaderNode",
                      "new new_local delete setShaderVertFrag setBackgroundNotification create setResid setVect"),
              "");
    // The percentage is clamped, 150 to 100. The colour is read before setColor() and still shows
    // 255 afterwards, so c is a snapshot and not a view of the node. The timer built from p's
    // sprite must hand back that same sprite.
    EXPECT_EQ(eval(R"(
        local p = ProgressNode:create()
        p:setResid("red.png")
        p:setPercentage(150)
        local c = p:getColor()
        p:setColor(ccc3(1, 2, 3))
        local t = ElfProgressTimer:create(p:getSprite())
        t:setType(1)
        result = p:getPercentage() .. " " .. c.r .. " " .. t:getType() .. " " .. tostring(t:getSprite() == p:getSprite()))"),
              "100 255 1 true");
    // The capture has to exist before the script runs, since the message about setVect's index 7
    // is looked for in it below. The nil shader arguments must also let the script reach its last
    // line.
    testing_support::LogCapture log;
    EXPECT_EQ(eval(R"(
        local s = ShaderNode:create()
        s:setVect(7, 1, 2, 3, 4)
        s:setShaderVertFrag(nil, "shader/missing.fsh")
        local r = RectangleNode:create()
        r:setShaderProgram(nil)
        result = "ok")"),
              "ok");
    EXPECT_TRUE(log.contains("Index Out Of Array Bounds."));
}

TEST_F(DialsBinding, Dial) {
    EXPECT_EQ(missing("CircleNode",
                      "new new_local delete create setStayIndex getStayIndex isSelelced getAnimateTime setAnimateTime "
                      "getMinRotate setMinRotate getMaxRotate setMaxRotate addStayRotates clearStayRotates setRotation"),
              "");
    // Stay angles are indexed from 0, so index 1 turns the dial to 45 and the child is turned by
    // -45 to stay upright. Index -1 is stored as given but leaves both rotations where they were.
    EXPECT_EQ(eval(R"(
        local d = CircleNode:create()
        local child = ElfNode:create()
        d:addChild(child)
        d:addStayRotates(0)
        d:addStayRotates(45)
        d:setStayIndex(1)
        d:setStayIndex(-1)
        result = d:getRotation() .. " " .. child:getRotation() .. " " .. d:getStayIndex())"),
              "45 -45 -1");
}

TEST_F(DialsBinding, TabsAndScriptTouchNodes) {
    EXPECT_EQ(missing("TabNode",
                      "new new_local delete create elfTouchBegan elfTouchMoved elfTouchEnded elfTouchCancelled trigger "
                      "setTabGroupId getTabGroupId"),
              "");
    EXPECT_EQ(missing("LuaTouchNode", "new new_local delete setListener create"), "");
    EXPECT_EQ(eval(R"(
        local t = TabNode:create(ElfNode:create(), ElfNode:create())
        t:setTabGroupId(4)
        result = t:getTabGroupId() .. " " .. tostring(NodeHelper:toTabNode(t) == t))"),
              "4 true");

    // A 100 x 100 pad at the lower left of the 480 x 320 frame; its function
    // claims downs only, and hears the up wherever it is.
    useFrame(480, 320);
    // The scene is made in C++ and handed over as a Lua global, so that the script can add its pad
    // to the scene that is running. lua_setglobal() pops the value that pushObject() left on the
    // stack.
    ElfScene* scene = ElfScene::create();
    Director::getInstance()->runWithScene(scene);
    lua->pushObject(scene, "ElfScene");
    lua_setglobal(lua->getLuaState(), "scene");
    // Positions in the scene count from the middle of the frame: (-240, -160) on a 480 x 320 frame
    // is window point (0, 0), so the pad covers 0 to 100 both ways.
    EXPECT_EQ(eval(R"(
        phases = {}
        pad = LuaTouchNode:create()
        pad:setContentSize(CCSize(100, 100))
        pad:setAnchorPoint(ccp(0, 0))
        pad:setPosition(ccp(-240, -160))
        pad:setListener(function(phase, x, y)
            phases[#phases + 1] = phase .. "@" .. math.floor(x) .. "," .. math.floor(y)
            return phase == 0
        end)
        scene:addChild(pad)
        result = "ok")"),
              "ok");
    step();
    int ids[1] = {1};
    // Callers give y from the bottom of the frame, while the view takes it from the top, so 50 is
    // sent as 270. Every touch uses the same id, so a down must be followed by its up before the
    // next down.
    auto send = [&](int phase, float x, float y) {
        float xs[1] = {x}, ys[1] = {320.0f - y};
        if (phase == 0) view()->handleTouchesBegin(1, ids, xs, ys);
        if (phase == 1) view()->handleTouchesMove(1, ids, xs, ys);
        if (phase == 2) view()->handleTouchesEnd(1, ids, xs, ys);
    };
    send(0, 50, 50);
    send(1, 60, 40);
    send(1, 300, 40); // outside: not reported
    send(2, 300, 200);
    send(0, 300, 300); // outside: not reported
    send(2, 300, 300);
    // The down and the first move fall on the pad. The up at (300, 200) is heard although it is
    // outside, and so is the last up, whose own down was outside and not reported.
    EXPECT_EQ(eval("result = table.concat(phases, ' ')"), "0@50,50 1@60,40 2@300,200 2@300,300");
    // The function may remove its own node and replace itself while it runs.
    EXPECT_EQ(eval(R"(
        pad:setListener(function(phase)
            pad:setListener(function() return 1 end)
            pad:removeFromParentAndCleanup(true)
            return 1
        end)
        result = "ok")"),
              "ok");
    // The down makes the listener swap itself out and take the pad off the scene while it is still
    // running. The up and the extra frame then have to pass with the pad gone; there is no value
    // to compare, only survival.
    send(0, 50, 50);
    send(2, 50, 50);
    step();
}

TEST_F(DialsBinding, PiecesAndSeats) {
    EXPECT_EQ(missing("STNode",
                      "new new_local delete setIsLocked getIsLocked getStateType setStateType setHFNode getHFNode "
                      "setPopHFNode create"),
              "");
    EXPECT_EQ(missing("HFNode",
                      "new new_local delete getHoldTime setHoldTime setHoldScale getHoldScale getAnimateTime "
                      "setAnimateTime setAutoGrab getAutoGrab getGrabLevel setGrabLevel autoGrabBefore autoGrabAfter "
                      "setGoingType getGoingType clearSeats addSeat removeSeat getSeatByIndex getSeatsNum setGoingSeat "
                      "getGoingSeat setCurrentSeat getCurrentSeat setFingerBinder getFingerBinder getGoingSeatByNearest "
                      "getGoningSeatByOrderInSize onState onStateFinished setListener resetListener executeListener "
                      "create"),
              "");
    testing_support::LogCapture log;
    // removeSeat() takes either a seat or an index. Once a is removed by reference, b is the only
    // seat left at index 0, and removing that brings the count to 0. Index 99 matches no seat and
    // the lookup gives nil. Calling onState() directly is enough to reach the listener, in call
    // order.
    EXPECT_EQ(eval(R"(
        local p = HFNode:create()
        local a, b = STNode:create(), STNode:create()
        p:addSeat(nil)
        p:addSeat(a)
        p:addSeat(b)
        p:removeSeat(99)
        p:removeSeat(a)
        p:removeSeat(0)
        local states = {}
        p:setListener(function(s) states[#states + 1] = s end)
        p:onState(3)
        p:onState(1)
        result = p:getSeatsNum() .. " " .. tostring(p:getSeatByIndex(99)) .. " " .. table.concat(states, ","))"),
              "0 nil 3,1");
    // The count is exact, so an additional message from any call in the script would fail here.
    EXPECT_EQ(log.count("HFNode:"), 2);
}

TEST_F(DialsBinding, CoverFlow) {
    EXPECT_EQ(missing("CoverFlowNode",
                      "new new_local delete create getOrientation setOrientation getPriorityLevel setPriorityLevel "
                      "stopAnimate setPlusClick setSubClick getInterType setInterType getAlphaMirror setAlphaMirror "
                      "getMirrorTransY setMirrorTransY getAnimateTime setAnimateTime setListener getCurrentNodeIndex "
                      "setCurrentNodeIndex"),
              "");
    // rawget() skips metatables, so this checks the class's own table only: neither name may be
    // registered on it.
    EXPECT_EQ(eval("result = tostring(rawget(CoverFlowNode, 'setFOSX')) .. tostring(rawget(CoverFlowNode, 'onFling'))"),
              "nilnil");
    // The listener gets phase 1 when a move ends and phase 0 when it starts. Setting index 0 while
    // already at 0 reports only the end, 1:0>0. The plus click followed by stopAnimate() gives
    // 0:0>1 and 1:0>1, and the index reads 1 without a frame having been stepped.
    EXPECT_EQ(eval(R"(
        local c = CoverFlowNode:create()
        c:addChild(Elf3DNode:create())
        c:addChild(Elf3DNode:create())
        local seen = {}
        c:setListener(function(phase, from, to) seen[#seen + 1] = phase .. ":" .. from .. ">" .. to end)
        c:setCurrentNodeIndex(0)
        c:setPlusClick()
        c:stopAnimate()
        result = c:getCurrentNodeIndex() .. " " .. table.concat(seen, " "))"),
              "1 1:0>0 0:0>1 1:0>1");
}
