#include "ControllerFixture.h"
#include "Common/VeskEventManager.h"

using controller_testing::ControllerTest;

namespace {
class ControllerBindingTest : public ControllerTest {};
} // namespace

TEST_F(ControllerBindingTest, ClassesConstantsAndStandardMembers) {
    EXPECT_EQ(eval(R"(
        local names = {}
        for _, c in ipairs({"tOnInit", "tOnEnter", "tOnBack", "tOnLeave", "tOnRelease", "tIsKeepAlive",
                            "tSetEnabled", "tGetTargetName"}) do names[#names + 1] = tostring(_G[c]) end
        result = table.concat(names, ",")
    )"), "1,2,5,6,9,11,12,13");
    EXPECT_EQ(eval(R"(
        result = tostring(VeskControllerFactory.new ~= nil and VeskControllerFactory.delete ~= nil and
            VeskControllerManager.new ~= nil and VeskControllerManager.delete ~= nil and
            VeskController.new == nil and VeskDialog.registerEvent ~= nil and VeskIndicator.initWith ~= nil)
    )"), "true");
    EXPECT_EQ(eval("result = tolua.type(VeskCore:getRootScene()) .. ',' .. tolua.type(VeskCore:getControllerLayer())"),
              "ElfScene,CCLayer");
    EXPECT_EQ(eval("result = tolua.type(VeskTransitionFadeOutIn:create(1)) .. ',' .. VeskTransitionShell:create():getControllerName()"),
              "VeskTransitionFadeOutIn,VeskTransitionShell");
}

TEST_F(ControllerBindingTest, DefaultsAndRequiredArguments) {
    ASSERT_TRUE(run("define('A') define('B')"));
    EXPECT_EQ(eval("result = VeskControllerManager:getInstance():push('A')"), "1");
    EXPECT_EQ(eval("result = VeskCore:pushController('B') .. ',' .. VeskControllerManager:getInstance():getNextControllerName('pop')"),
              "1,A");
    // The controller argument of popAboveAnd has no default.
    EXPECT_NE(eval("VeskControllerManager:getInstance():popAboveAnd('B')").find("error in function 'popAboveAnd'"),
              std::string::npos);
    EXPECT_EQ(eval("VeskCore:getRunningController():popSelf() result = historyText()"), "A");
    EXPECT_EQ(eval("VeskController.setEnabled(nil, true)").find("invalid 'self' in function 'setEnabled'") !=
                  std::string::npos,
              true);
}

TEST_F(ControllerBindingTest, EventsReachControllersAndTheScriptHandler) {
    ASSERT_TRUE(run("define('A')"));
    manager->push("A");
    ASSERT_TRUE(run(R"(
        seen = ""
        VeskCore:registerScriptHandlerEventManager(function(e, o, a) seen = seen .. "script:" .. e .. ":" .. a .. " " end)
        VeskCore:getRunningController():registerEvent(7, function(o, a) seen = seen .. "controller:" .. a .. " " return 1 end)
        VeskCore:eventInputLC(7)
        VeskCore:eventInputLC(7, nil, 3)
        VeskCore:unregisterScriptHandlerEventManager()
    )"));
    EXPECT_EQ(eval("result = seen"), "script:7:0 controller:0 script:7:3 controller:3 ");
}

TEST_F(ControllerBindingTest, IndicatorFormsTakePointWithAnimationOrText) {
    EXPECT_EQ(eval(R"(
        local ind = VeskIndicator:getInstance()
        ind:initWith(ccp(10, 10), CCAnimation:create())
        ind:initWith(ccp(10, 10), "no-such-image.png")
        ind:showIndicator()
        ind:hideIndicator()
        result = tolua.type(ind)
    )"), "VeskIndicator");
}

TEST_F(ControllerBindingTest, EventMinusOneFromAScriptIsTheForegroundEvent) {
    ASSERT_TRUE(run("define('A')"));
    manager->push("A");
    ASSERT_TRUE(run(R"(
        got = "none"
        VeskCore:getRunningController():registerEvent(-1, function(o, a) got = "foreground" return 1 end)
    )"));
    VESK::VeskEventManager::getInstance()->eventInput(0xFFFFFFFFu, nullptr);
    EXPECT_EQ(eval("result = got"), "foreground");
}
