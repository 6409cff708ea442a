#pragma once
#include "Common/VeskController/VeskControllerFactory.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "Common/VeskController/VeskDialog.h"
#include "Common/VeskController/VeskIndicator.h"
#include "Common/VeskController/VeskMenu.h"
#include "GLFixture.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>
#include <string>

namespace controller_testing {

// A GL test with a fresh script state and the manager's root scene running.
// Script controllers made with `define(name)` write "name:state" into the
// script table `journal`; `keep[name]` answers tIsKeepAlive, and each one
// builds a layer on tOnInit/tOnBack when it has none.
class ControllerTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = engine::ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
        manager = VESK::VeskControllerManager::getInstance();
        engine::Director* d = engine::Director::getInstance();
        if (d->getRunningScene() != manager->getRootScene() && d->getNextScene() != manager->getRootScene())
            d->runWithScene(manager->getRootScene());
        step();
        ASSERT_TRUE(run(R"(
            journal = {}
            keep = {}
            function note(s) journal[#journal + 1] = s end
            function define(name)
                VeskCore:registerLuaController(name, function(c)
                    c:registerScriptHandler(function(state, flag)
                        note(name .. ":" .. state)
                        if state == tIsKeepAlive then return keep[name] and 1 or 0 end
                        if (state == tOnInit or state == tOnBack) and not c:getLayer() then
                            c:setLayer(CCLayer:create())
                        end
                        return 0
                    end)
                end)
            end
            function journalText() return table.concat(journal, " ") end
            function historyText()
                local m = VeskControllerManager:getInstance()
                local names, n = {}, m:getHistoryLast()
                local h = {}
                -- bottom first, through getHistoryBefore from the top
                while n do table.insert(h, 1, n) n = m:getHistoryBefore(n) end
                return table.concat(h, ",")
            end
        )"));
    }

    void TearDown() override {
        resetManager();
        GLTest::TearDown();
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
    }

    // Leaves the manager as a fresh one: nothing shown, nothing installed.
    void resetManager() {
        // Transition steps waiting for a frame would fire in the next test.
        engine::Director::getInstance()->getScheduler()->unscheduleAll();
        for (auto* list : {manager->getDialogInstances(), manager->getGuideInstances(),
                           manager->getAnnouncementInstances()}) {
            while (list->count()) {
                engine::RefPtr<engine::Ref> d = list->lastObject();
                static_cast<VESK::VeskDialog*>(d.get())->hide();
                if (list->containsObject(d.get())) list->removeObject(d.get());
            }
        }
        while (manager->getMenuInstances()->count())
            static_cast<VESK::VeskMenu*>(manager->getMenuInstances()->lastObject())->hide();
        manager->setShellFinishing(true); // a shell left running by a test must not block the reset
        for (int i = 0; i < 50 && manager->getCurrentController(); ++i) manager->pop();
        manager->setShellFinishing(false);
        // Controllers left lower in the history are cleaned up like any others.
        engine::Array* names = engine::Array::create();
        for (auto& e : manager->getControllerInstances()->entries()) names->addObject(engine::String::create(e.key));
        manager->addControllerParamReleaseAll(names);
        manager->addControllerParamCleanupAll(names);
        manager->releaseControllers();
        manager->cleanupControllers();
        while (manager->getHistory()->count()) {
            auto* name = static_cast<engine::String*>(manager->getHistory()->lastObject());
            manager->removeHistory(name->getCString());
        }
        manager->lowMemoryDevice(false);
        engine::Director::getInstance()->getScheduler()->unscheduleAll();
        manager->getControllerLayer()->removeAllChildrenWithCleanup(true);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    bool run(const std::string& code) { return lua->executeString(code.c_str()) == 0; }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    std::string journal() { return eval("result = journalText()"); }
    std::string history() { return eval("result = historyText()"); }
    void clearJournal() { ASSERT_TRUE(run("journal = {}")); }

    engine::LuaEngine* lua = nullptr;
    VESK::VeskControllerManager* manager = nullptr;
};

} // namespace controller_testing
