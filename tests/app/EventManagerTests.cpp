/*
 * Drives the event manager with native and script listeners and checks who is called, in what
 * order, and where an event stops. Events enter through eventInput, or go straight to one listener
 * through event. Native owners append to one journal held by the fixture, while script handlers
 * write to globals that the tests read back. The manager is a singleton, so listeners have to
 * resign and the script handler has to go before the next test starts.
 */
#include "AppFixture.h"
#include "Common/VeskEventListener.h"
#include "Common/VeskEventManager.h"
#include <string>
#include <vector>

using app_testing::AppTest;
using VESK::VeskEventListener;
using VESK::VeskEventManager;

namespace {

// An owner whose callbacks write "<name>:<event>" into a shared journal and
// answer as told.
class Owner : public engine::Ref {
public:
    Owner(std::string name, std::vector<std::string>& journal, bool handles)
        : name(std::move(name)), journal(journal), handles(handles) {}
    // Writes the bare name; the form with an argument below adds it in brackets, as in "two(42)".
    // The answer is fixed at construction: true ends the dispatch at this owner, false lets the
    // event go on.
    bool onEvent(void*) {
        journal.push_back(name);
        return handles;
    }
    bool onEventWithArg(void*, int arg) {
        journal.push_back(name + "(" + std::to_string(arg) + ")");
        return handles;
    }
    std::string name;
    std::vector<std::string>& journal;
    bool handles;
};

class EventManagerTest : public AppTest {
protected:
    void TearDown() override {
        // Resigning comes before the references are dropped, because the manager outlives the test
        // and would otherwise go on offering events to these listeners.
        for (auto& l : listeners) l->resign();
        listeners.clear();
        VeskEventManager::getInstance()->unregisterScriptHandler();
        AppTest::TearDown();
    }
    // Activates at once, so the order of calls to this helper is the order of activation that the
    // tests reason about. The fixture keeps a reference to both objects until the test ends.
    VeskEventListener* listen(const std::string& name, bool handles, uint32_t event = 7) {
        owners.emplace_back(engine::autoreleased(new Owner(name, journal, handles)));
        VeskEventListener* l = VeskEventListener::createWithTarget(owners.back().get());
        l->addEvent(event, static_cast<VESK::VeskEventCallFunc0>(&Owner::onEvent));
        l->active();
        listeners.emplace_back(l);
        return l;
    }
    // Owners hold a reference to this vector, so it is declared before them: members are destroyed
    // in reverse order and the journal goes last.
    std::vector<std::string> journal;
    std::vector<engine::RefPtr<Owner>> owners;
    std::vector<engine::RefPtr<VeskEventListener>> listeners;
};

TEST_F(EventManagerTest, ScriptHandlerThenNewestThenOlderWithoutTheNewestTwice) {
    ASSERT_TRUE(run("VeskEventManager:getInstance():registerScriptHandler(function(e, o, a)"
                    " journal = (journal or '') .. 'script:' .. e .. ',' .. tostring(o) .. ',' .. a .. ';' return 1 end)"));
    listen("oldest", false);
    listen("middle", false);
    listen("newest", false);
    VeskEventManager::getInstance()->eventInput(7, nullptr, 5);
    EXPECT_EQ(text("journal"), "script:7,nil,5;"); // a true answer of the script does not stop the event
    // The newest listener is asked first, then the list from its oldest end: oldest, middle. The
    // newest is passed over on that second walk, so it appears once.
    EXPECT_EQ(journal, (std::vector<std::string>{"newest", "oldest", "middle"}));
}

TEST_F(EventManagerTest, FirstListenerThatHandlesStopsTheEvent) {
    listen("oldest", true);
    listen("middle", true);
    listen("newest", false);
    VeskEventManager::getInstance()->eventInput(7, nullptr);
    // The newest declines, the oldest comes next and handles the event, so the middle one is not
    // reached although it would have answered true.
    EXPECT_EQ(journal, (std::vector<std::string>{"newest", "oldest"}));
    journal.clear();
    listen("top", true);
    VeskEventManager::getInstance()->eventInput(7, nullptr);
    // The listener added last is now the newest and handles the event at once, so nobody else is
    // asked.
    EXPECT_EQ(journal, (std::vector<std::string>{"top"}));
}

TEST_F(EventManagerTest, FirstRegistrationOfAnEventWins) {
    VeskEventListener* l = listen("first", true);
    // Event 7 already has the callback from listen, so this one is ignored too: the journal below
    // shows "first" and not "first(3)".
    l->addEvent(7, static_cast<VESK::VeskEventCallFunc1>(&Owner::onEventWithArg));
    ASSERT_TRUE(run("function h() scriptRan = true return 1 end"));
    int h = handlerOf("h");
    l->addEvent(7, h); // not stored: released
    EXPECT_FALSE(engine->isLiveHandler(h));
    EXPECT_TRUE(l->event(7, nullptr, 3));
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    // Without a callback for the event the listener answers false, which is also what event 7
    // gives once the callbacks are removed.
    EXPECT_FALSE(l->event(8, nullptr));
    l->removeEvents();
    EXPECT_FALSE(l->event(7, nullptr));
}

TEST_F(EventManagerTest, TwoArgumentCallbacksGetTheArgument) {
    owners.emplace_back(engine::autoreleased(new Owner("two", journal, true)));
    engine::RefPtr<VeskEventListener> l(VeskEventListener::createWithTarget(owners.back().get()));
    l->addEvent(9, static_cast<VESK::VeskEventCallFunc1>(&Owner::onEventWithArg));
    l->active();
    // Added by hand because this listener was not built by listen; TearDown resigns only what is
    // in the vector.
    listeners.push_back(l);
    VeskEventManager::getInstance()->eventInput(9, nullptr, 42);
    VeskEventManager::getInstance()->eventInput(9, nullptr);
    // Leaving out the argument is the same as passing 0.
    EXPECT_EQ(journal, (std::vector<std::string>{"two(42)", "two(0)"}));
}

TEST_F(EventManagerTest, ScriptListenersAndResigning) {
    ASSERT_TRUE(run(R"(
        got = ''
        listener = VeskEventListener:createWithTarget(nil)
        listener:addEvent(11, function(o, a) got = got .. tostring(a) .. (o and o:retainCount() or 'nil') .. ';' return 1 end)
        listener:active()
        local payload = CCString:create('p')
        VeskEventManager:getInstance():eventInput(11, payload, 3)
        VeskEventManager:getInstance():eventInput(11, nil)
        handledDirect = listener:event(11, nil, 4)
        listener:resign()
        VeskEventManager:getInstance():eventInput(11, nil, 5)
    )"));
    // The first entry is the argument 3 followed by the payload's retain count 1, not thirty-one.
    // The second has the default argument 0 and no object, the third comes from the direct call,
    // and the input after resign adds nothing.
    EXPECT_EQ(text("got"), "31;0nil;4nil;");
    lua_getglobal(L, "handledDirect");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

TEST_F(EventManagerTest, MinusOneFromAScriptIsTheForegroundEvent) {
    // The script's -1 and this number are the same 32 bits: -1 modulo 2^32 is 4294967295. The test
    // checks both directions, script to native first and native to script afterwards.
    listen("native", true, 0xFFFFFFFFu);
    ASSERT_TRUE(run(R"(
        VeskEventManager:getInstance():eventInput(-1, nil)
        scripted = VeskEventListener:createWithTarget(nil) scripted:retain()
        scripted:addEvent(-1, function() got = true return 1 end)
        scripted:active()
    )"));
    // One entry, because the script sends its event before its own listener exists, so only the
    // native one can take it.
    EXPECT_EQ(journal, (std::vector<std::string>{"native"}));
    // With the native listener gone, the scripted one is the only one of this test that can answer
    // the next event.
    listeners.front()->resign();
    VeskEventManager::getInstance()->eventInput(0xFFFFFFFFu, nullptr);
    lua_getglobal(L, "got");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    ASSERT_TRUE(run("scripted:resign() scripted:release()"));
}

TEST_F(EventManagerTest, ReplacingTheScriptHandlerReleasesTheOldOne) {
    ASSERT_TRUE(run("function a() end function b() end"));
    int a = handlerOf("a"), b = handlerOf("b");
    VeskEventManager::getInstance()->registerScriptHandler(a);
    VeskEventManager::getInstance()->registerScriptHandler(b);
    // The manager owns the handler it is given: registering another releases the earlier one, and
    // unregistering releases the last.
    EXPECT_FALSE(engine->isLiveHandler(a));
    VeskEventManager::getInstance()->unregisterScriptHandler();
    EXPECT_FALSE(engine->isLiveHandler(b));
}

TEST_F(EventManagerTest, ListenerThatResignsWhileHandlingIsNotFreedUnderItself) {
    ASSERT_TRUE(run(R"(
        l = VeskEventListener:createWithTarget(nil)
        l:addEvent(12, function() l:resign() l = nil collectgarbage() return 0 end)
        l:active()
        other = VeskEventListener:createWithTarget(nil) other:retain()
        other:addEvent(12, function() reached = true return 1 end)
        other:active()
        VeskEventManager:getInstance():eventInput(12, nil)
    )"));
    lua_getglobal(L, "reached");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    ASSERT_TRUE(run("other:resign() other:release()"));
}

} // namespace
