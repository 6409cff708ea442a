#include "ControllerFixture.h"
#include "Common/VeskController/VeskController.h"
#include "Common/VeskEventManager.h"
#include <vector>

using controller_testing::ControllerTest;
using VESK::VeskController;
using VESK::VeskControllerManager;

namespace {

struct NavCase {
    const char* what;
    std::vector<const char*> pushed; // pushed in order before the operation
    const char* keepAlive;           // names whose isKeepAlive answers true ("" for none)
    const char* operation;           // script code setting `result`
    const char* result;
    const char* journal;             // what the handlers saw during the operation
    const char* history;             // bottom first
};

const NavCase kCases[] = {
    {"push", {"A"}, "", "result = VeskCore:pushController('B')", "1", "A:11 A:6 B:1 B:2", "A,B"},
    {"push of the current name", {"A", "B"}, "", "result = VeskCore:pushController('B')", "0", "", "A,B"},
    {"pop", {"A", "B"}, "", "result = tolua.type(VeskCore:popController())", "VeskControllerManager",
     "B:6 A:5 A:2 B:9", "A"},
    {"push past a kept-alive controller", {"A"}, "A", "result = VeskCore:pushController('B')", "1",
     "A:11 A:6 B:1 B:2", "A,B"},
    {"pushTop of a name lower in the history", {"A", "B", "C"}, "",
     "result = tolua.type(VeskCore:pushTop('A'))", "VeskControllerManager", "C:11 C:6 A:5 A:2", "B,C,A"},
    {"pushTop of a new name pushes", {"A"}, "", "result = tolua.type(VeskCore:pushTop('B'))",
     "VeskControllerManager", "A:11 A:6 B:1 B:2", "A,B"},
    {"popTo a name in the history", {"A", "B", "C", "D"}, "",
     "result = tolua.type(VeskCore:popControllerTo('B'))", "VeskControllerManager", "D:6 B:5 B:2 D:9 C:9", "A,B"},
    {"popTo a name not in the history", {"A", "B", "C"}, "",
     "result = tolua.type(VeskCore:popControllerTo('X'))", "VeskControllerManager",
     "C:6 X:1 X:2 C:9 B:9 A:9", "X"},
    {"popAboveAnd", {"A", "B", "C", "D"}, "",
     "result = tolua.type(VeskCore:popControllerAboveAnd('C'))", "VeskControllerManager",
     "D:6 B:5 B:2 D:9 C:9", "A,B"},
    {"replace", {"A", "B"}, "", "result = VeskCore:replaceController('C')", "1", "B:6 C:1 C:2 B:9", "A,C"},
    {"push of a name lower in the history", {"A", "B"}, "",
     "local ok, e = pcall(function() return VeskCore:pushController('A') end) result = tostring(ok)", "false",
     "B:11 B:6 A:1 A:2", "A,B"},
    {"pop of the bottom", {"A"}, "", "result = tolua.type(VeskCore:popController())", "VeskControllerManager",
     "A:6 A:9", ""},
};

class NavigationTest : public ControllerTest {};

} // namespace

TEST_F(NavigationTest, EachOperationNotifiesInOrderAndLeavesTheHistory) {
    for (const NavCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(run("keep = {}"));
        for (const char* n : {"A", "B", "C", "D", "X"}) ASSERT_TRUE(run(std::string("define('") + n + "')"));
        for (const char* k : {"A", "B", "C"}) {
            if (std::string(c.keepAlive).find(k) != std::string::npos) {
                ASSERT_TRUE(run(std::string("keep['") + k + "'] = true"));
            }
        }
        for (const char* n : c.pushed) ASSERT_EQ(manager->push(n), 1);
        clearJournal();
        EXPECT_EQ(eval(c.operation), c.result);
        EXPECT_EQ(journal(), c.journal);
        EXPECT_EQ(history(), c.history);
        resetManager();
    }
}

TEST_F(NavigationTest, LayersFollowTheCurrentControllerAndKeepAliveKeepsItsLayer) {
    ASSERT_TRUE(run("define('A') define('B') keep.A = true"));
    manager->push("A");
    VeskController* a = manager->getCurrentController();
    ASSERT_NE(a->getLayer(), nullptr);
    EXPECT_EQ(a->getLayer()->getParent(), manager->getControllerLayer());
    manager->push("B");
    VeskController* b = manager->getCurrentController();
    EXPECT_EQ(a->getLayer()->getParent(), nullptr) << "the left layer leaves the plane";
    EXPECT_NE(a->getLayer(), nullptr) << "a kept-alive controller keeps its layer";
    EXPECT_EQ(b->getLayer()->getParent(), manager->getControllerLayer());
    ASSERT_TRUE(run("keep.A = false"));
    manager->pop();
    ASSERT_TRUE(run("define('C')"));
    manager->push("C");
    EXPECT_EQ(a->getLayer(), nullptr) << "a controller left in the history without keep-alive drops its layer";
}

TEST_F(NavigationTest, TargetNamesBagReachesTheHandlerTyped) {
    ASSERT_TRUE(run("define('A') define('B')"));
    manager->push("A");
    manager->push("B");
    ASSERT_TRUE(run(R"(
        local c = VeskCore:getRunningController()
        c:registerScriptHandler(function(state, bag)
            if state == tGetTargetName then seen = tolua.type(bag) .. ":" .. bag:getValueString("CUR"):getCString() end
            return 0
        end)
        local bag = c:getControllerTargetName()
        cur, last = bag:getValueString("CUR"):getCString(), bag:getValueString("LAST"):getCString()
    )"));
    EXPECT_EQ(eval("result = cur .. ',' .. last"), "B,A");
    EXPECT_EQ(eval("result = seen"), "CommonParamer:B");
    manager->pop();
    manager->pop();
    VeskController* lone = VeskController::create();
    engine::RefPtr<VESK::CommonParamer> bag = lone->getControllerTargetName();
    EXPECT_STREQ(bag->getValueString("CUR")->getCString(), "");
    EXPECT_STREQ(bag->getValueString("LAST")->getCString(), "");
    lone->release();
}

TEST_F(NavigationTest, HandedInControllerTakesTheNameAndExtraData) {
    ASSERT_TRUE(run(R"(
        seen = {}
        local c = VeskController:create()
        c:registerScriptHandler(function(state)
            if state == tOnInit then
                local data = tolua.cast(c:getExtraData(), "CommonParamer")
                seen[#seen + 1] = c:getControllerName() .. ":" .. data:getValueString("level"):getCString()
            end
            return 0
        end)
        local data = CommonParamer:create()
        data:addParamer("level", "007")
        result = VeskCore:pushController("Handed", data, c)
    )"));
    EXPECT_EQ(eval("result = seen[1]"), "Handed:007");
    VeskController* c = manager->getCurrentController();
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->getControllerName(), "Handed");
    EXPECT_EQ(manager->getControllerExtraData("Handed"), c->getExtraData());
}

TEST_F(NavigationTest, FactoryNamesBeforeTheScriptConstructorAndReplacesOnReRegistration) {
    ASSERT_TRUE(run(R"(
        VeskCore:registerLuaController("F", function(c) made = tolua.type(c) .. ":" .. c:getControllerName() end)
    )"));
    VeskController* c = VESK::VeskControllerFactory::getInstance()->getController("F");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(eval("result = made"), "VeskController:F");
    c->release();
    ASSERT_TRUE(run(R"(VeskCore:registerLuaController("F", function(c) made = "second" end))"));
    c = VESK::VeskControllerFactory::getInstance()->getController("F");
    EXPECT_EQ(eval("result = made"), "second");
    c->release();
}

TEST_F(NavigationTest, TargetsThatCannotBeMadeLeaveTheScreenAsItIs) {
    testing_support::LogCapture log;
    ASSERT_TRUE(run("define('A')"));
    manager->push("A");
    VeskController* a = manager->getCurrentController();
    clearJournal();
    EXPECT_EQ(manager->push("Nobody"), 0);
    EXPECT_TRUE(log.contains("Nobody creator is not found"));
    EXPECT_EQ(manager->replace("Nobody"), 0);
    EXPECT_EQ(manager->popTo("Nobody"), nullptr);
    EXPECT_EQ(VESK::VeskControllerFactory::getInstance()->registerController("Null", [] {
        return static_cast<VeskController*>(nullptr);
    }), true);
    EXPECT_EQ(manager->push("Null"), 0);
    EXPECT_TRUE(log.contains("Null create failed"));
    EXPECT_EQ(manager->push(nullptr), 0);
    EXPECT_TRUE(log.contains("controller name can not be null"));
    EXPECT_EQ(manager->getNextControllerName("sideways", "A"), nullptr);
    EXPECT_TRUE(log.contains("invalid operation"));
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(manager->getCurrentController(), a);
    EXPECT_EQ(a->getLayer()->getParent(), manager->getControllerLayer());
    EXPECT_EQ(history(), "A");
}

TEST_F(NavigationTest, PoppingTheBottomForgetsTheRunningControllerAndReplaceNeedsACurrentOne) {
    ASSERT_TRUE(run("define('A')"));
    manager->push("A");
    EXPECT_NE(manager->getRunningController(), nullptr);
    manager->pop();
    EXPECT_EQ(manager->getRunningController(), nullptr);
    EXPECT_EQ(manager->getCurrentController(), nullptr);
    EXPECT_EQ(eval("result = tostring(VeskCore:getRunningController())"), "nil");
    EXPECT_EQ(manager->replace("A"), 0) << "nothing to replace";
    EXPECT_EQ(manager->pop(), nullptr);
    EXPECT_EQ(history(), "");
}

TEST_F(NavigationTest, HistoryQueries) {
    for (const char* n : {"A", "B", "C", "D"}) manager->addHistory(n);
    manager->addHistory("B");
    EXPECT_EQ(history(), "A,B,C,D");
    EXPECT_STREQ(manager->getHistoryFirst(), "A");
    EXPECT_STREQ(manager->getHistoryLast(), "D");
    EXPECT_STREQ(manager->getHistoryBefore("C"), "B");
    EXPECT_EQ(manager->getHistoryBefore("A"), nullptr);
    EXPECT_STREQ(manager->getHistoryAfter("C"), "D");
    EXPECT_EQ(manager->getHistoryAfter("D"), nullptr);
    EXPECT_EQ(manager->getHistoryBefore(nullptr), nullptr);
    EXPECT_EQ(manager->getHistoryAboveAndExceptCurrent("B"), nullptr) << "nothing is collected without a current controller";
    ASSERT_TRUE(run("define('D')"));
    ASSERT_TRUE(run("define('Z')"));
    manager->push("Z"); // current Z on top: A,B,C,D,Z
    engine::Array* above = manager->getHistoryAboveAndExceptCurrent("B");
    ASSERT_NE(above, nullptr);
    std::string names;
    for (auto& n : *above) names += static_cast<engine::String*>(n.get())->str() + " ";
    EXPECT_EQ(names, "D C B ");
    testing_support::LogCapture log;
    manager->logHistory();
    ASSERT_GE(log.lines.size(), 7u);
    EXPECT_EQ(log.lines.front(), "/*********Controllerstack TOP ************/");
    EXPECT_EQ(log.lines[1], "Z");
    EXPECT_EQ(log.lines.back(), "/*****************************************/");
    manager->removeHistory("C");
    EXPECT_EQ(history(), "A,B,D,Z");
}

TEST_F(NavigationTest, ControllersLeaveTheEventManagerWhenFreed) {
    auto* events = VESK::VeskEventManager::getInstance();
    unsigned int before = events->getListeners()->count();
    VeskController* c = VeskController::create();
    EXPECT_EQ(events->getListeners()->count(), before + 1);
    c->release();
    EXPECT_EQ(events->getListeners()->count(), before);
}

TEST_F(NavigationTest, ALowMemoryDevicePurgesOnceOnTheNextFrame) {
    ASSERT_TRUE(run("define('A') define('B')"));
    manager->lowMemoryDevice(true);
    manager->push("A");
    manager->push("B");
    manager->pop();
    auto* s = engine::Director::getInstance()->getScheduler();
    auto sel = schedule_selector(VeskControllerManager::releaseUnusedTexture);
    EXPECT_TRUE(s->isScheduled(manager, sel));
    step();
    EXPECT_FALSE(s->isScheduled(manager, sel));
}

TEST_F(NavigationTest, HandlersMayNavigateWhileTheyAreNotified) {
    ASSERT_TRUE(run(R"(
        define("Main")
        VeskCore:registerLuaController("Splash", function(c)
            c:registerScriptHandler(function(state)
                note("Splash:" .. state)
                if state == tOnInit then c:setLayer(CCLayer:create()) end
                if state == tOnEnter and not splashed then
                    splashed = true
                    VeskCore:pushController("Main")
                end
                return 0
            end)
        end)
        VeskCore:registerLuaController("Gone", function(c)
            c:registerScriptHandler(function(state)
                note("Gone:" .. state)
                if state == tOnInit then c:setLayer(CCLayer:create()) end
                if state == tOnEnter then c:popSelf() end
                return 0
            end)
        end)
    )"));
    manager->push("Splash");
    EXPECT_EQ(journal(), "Splash:1 Splash:2 Splash:11 Splash:6 Main:1 Main:2");
    EXPECT_EQ(history(), "Splash,Main");
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Main");
    VeskController* splash = manager->getAndCreateControllerInstanceIfNecessary("Splash", false);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getLayer(), nullptr) << "left in the history without keep-alive";
    EXPECT_EQ(manager->getControllerLayer()->getChildrenCount(), 1u);
    clearJournal();
    manager->push("Gone");
    EXPECT_EQ(journal(), "Main:11 Main:6 Gone:1 Gone:2 Gone:6 Main:5 Main:2 Gone:9");
    EXPECT_EQ(history(), "Splash,Main");
    EXPECT_STREQ(manager->getCurrentController()->getControllerName(), "Main");
    EXPECT_EQ(manager->getControllerLayer()->getChildrenCount(), 1u);
}
