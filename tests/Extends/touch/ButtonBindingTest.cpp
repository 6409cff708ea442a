/*
 * Drives the bound button classes from Lua chunks and checks the text that each chunk leaves in
 * its global result. Native taps are sent between two chunks, so a script builds a node, the test
 * touches it, and a later chunk reads what the script callbacks wrote down. This works because one
 * engine serves the whole test: globals such as heard, button and held last from chunk to chunk,
 * while locals end with theirs. The fixture sets up the engine and publishes the native scene to
 * it before the test body runs.
 */
#include "ScriptEval.h"
#include "ButtonTestSupport.h"
#include "Extends/EventDecode/BasicButtonEventDecoder.h"
#include "Extends/EventDecode/HoldEventDecoder.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

using namespace engine;
using namespace elf;

namespace {

class ButtonBinding : public elf_testing::ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // The engine is taken down before the bindings are set up, so that each test starts with
        // its own globals and not those of the test before.
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
        // The push leaves the scene on the Lua stack and lua_setglobal pops it into its name, so
        // the two calls belong together. The base SetUp must have made the scene by now.
        lua->pushObject(scene, "ElfScene");
        lua_setglobal(lua->getLuaState(), "scene");
    }
    void TearDown() override {
        // The threshold is static and outlives the fixture. One test here sets it to 35, which
        // would change the drift limits that other button tests count on.
        BasicButtonEventDecoder::setButtonThreshold(20);
        ButtonTest::TearDown();
    }
    // The chunk has to assign the global result, and the answer comes back as text, so numbers are
    // compared as strings such as "0".
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(ButtonBinding, EveryBoundNameIsThere) {
    struct ClassNames {
        const char* cls;
        // Names are split at white space. A literal that continues on the next row needs its
        // closing space, or two names would fuse into one that no class has.
        const char* names;
    } surface[] = {
        {"ElfMenuItem", "new new_local delete itemWithTarget create initWithTarget activate selected unselected "
                        "registerScriptHandler unregisterScriptHandler isEnabled setEnabled isSelected setTarget"},
        {"ElfMenuItemSprite", "new new_local delete itemWithNormalSprite create setNormalImage getNormalImage "
                              "setSelectedImage getSelectedImage setDisabledImage getDisabledImage selected unselected "
                              "setEnabled"},
        {"ButtonNode", "new new_local delete create elfTouchBegan elfTouchMoved elfTouchEnded elfTouchCancelled "
                       "setMaxMoveXY setButtonPic onReleased onPressed trigger onInvalid getPriorityLevel "
                       "setPriorityLevel setDeaultSound setTriggleSound setListener setTouchDownListener "
                       "resetTouchDownListener activateOnTouchDown setTouchGiveUpOnMoveOrOutOfRange "
                       "getTouchGiveUpOnMoveOrOutOfRange onEnter onExit"},
        {"ClickNode", "new new_local delete setMaxMove getMaxMove setClickTime getClickTime elfTouchBegan "
                      "elfTouchMoved elfTouchEnded elfTouchCancelled create visit"},
        {"CheckBoxNode", "new new_local delete create onReleased onPressed onInvalid setStateSelected "
                         "getStateSelected setSelectedNode getSelectedNode setUnselectedNode getUnselectedNode"},
        {"ColorClickNode", "new new_local delete create onReleased onPressed onInvalid setNormalColor "
                           "setPressedColor setInvalidColor"},
        {"HoldNode", "new new_local delete setMaxMove getMaxMove setHoldTime getHoldTime holdTriggerTest create "
                     "addListner addListener visit"},
        {"ButtonEventDecoder", "setButtonThreshold getButtonThreshold"},
        {"NodeSet", "getButtonNode getRootButtonNode getClickNode getRootClickNode getHoldNode getRootHoldNode "
                    "getCheckBoxNode getRootCheckBoxNode getColorClickNode getRootColorClickNode"},
    };
    for (const auto& c : surface) {
        // The generated chunk collects the names that are not functions on the class table and
        // joins them with spaces. An empty result therefore means that nothing is absent, and a
        // failure prints the absent names themselves.
        std::string code = std::string("local missing = {} for name in ('") + c.names +
                           "'):gmatch('%S+') do if type(" + c.cls +
                           "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                           "result = table.concat(missing, ' ')";
        EXPECT_EQ(eval(code), "") << c.cls;
    }
}

// A script builds a button, gets its tag on a tap, the touch-down call first.
TEST_F(ButtonBinding, ScriptsBuildButtonsAndHearTapsWithTheTag) {
    // Positions count from the middle of the 480 x 320 scene. With the anchor at (0,0), position
    // (-140,-60) puts the lower left corner at (240-140, 160-60) = (100,100), so the 100 x 50
    // button has its centre at (150,125), where the taps land. The button is also kept in a global
    // because the local b is gone when the next chunk runs.
    EXPECT_EQ(eval(R"(
        local function img() local n = ElfNode:create() n:setContentSize(CCSize(100, 50)) return n end
        local b = ButtonNode:create(img(), img())
        b:setAnchorPoint(ccp(0, 0))
        b:setPosition(ccp(-140, -60))
        NodeHelper:setNodeTag(b, 7)
        heard = {}
        b:setTouchDownListener(function() heard[#heard + 1] = 'down' end)
        b:setListener(function(tag) heard[#heard + 1] = 'tag ' .. tag end)
        b:setTouchGiveUpOnMoveOrOutOfRange(false)
        scene:addChild(b)
        button = b
        result = tostring(b:getTouchGiveUpOnMoveOrOutOfRange()) .. ' ' .. tostring(NodeHelper:toButtonNode(b) == b))"),
              "false true");
    tap(150, 125);
    EXPECT_EQ(eval("result = table.concat(heard, ',')"), "down,tag 7");
    // Disabled from a script: no call at all, and the touch-down call needs the decoder on.
    EXPECT_EQ(eval("button:setEnabled(false) heard = {} result = tostring(button:isEnabled())"), "false");
    tap(150, 125);
    // The list was emptied when the button was disabled, so a length of 0 covers both the tap and
    // this direct call.
    EXPECT_EQ(eval("button:activateOnTouchDown() result = #heard"), "0");
}

TEST_F(ButtonBinding, ThresholdCheckBoxesAndHoldsFromScripts) {
    // The check box handler reads the state while it is being called, so seen[1] shows that the
    // new state is already set by then. Booleans go through tostring because table.concat accepts
    // strings and numbers only.
    EXPECT_EQ(eval(R"(
        ButtonEventDecoder:setButtonThreshold(35)
        local box = CheckBoxNode:create()
        local seen = {}
        box:registerScriptHandler(function(tag) seen[#seen + 1] = tostring(box:getStateSelected()) end)
        box:setStateSelected(true)
        local on = ElfNode:create()
        box:setSelectedNode(on)
        local hold = HoldNode:create()
        hold:setHoldTime(-1)
        hold:setMaxMove(12.5)
        result = table.concat({ButtonEventDecoder:getButtonThreshold(), seen[1], tostring(box:getSelectedNode() == on),
                               hold:getHoldTime(), hold:getMaxMove(), ClickNode:create():getMaxMove()}, ' '))"),
              "35 true true -1 12.5 20");
    // Read natively, to show that the script changed the same static value that C++ sees.
    EXPECT_EQ(BasicButtonEventDecoder::getButtonThreshold(), 35.0f);
    // A script hold listener, on a hold that fires at the down.
    EXPECT_EQ(eval(R"(
        local hold = HoldNode:create()
        hold:setContentSize(CCSize(480, 320))
        hold:setAnchorPoint(ccp(0, 0))
        hold:setPosition(ccp(-240, -160))
        hold:setHoldTime(0)
        held = 0
        hold:addListner(function() held = held + 1 end)
        scene:addChild(hold)
        result = 'ok')"),
              "ok");
    // The hold has its corner at (240-240, 160-160) = (0,0) and covers the whole scene, so (10,10)
    // is on it. The release that ends the tap must not count a second time.
    tap(10, 10);
    EXPECT_EQ(eval("result = held"), "1");
}
