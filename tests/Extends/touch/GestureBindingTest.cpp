/*
 * Runs Lua snippets against the bound swipe, follow and hold nodes and checks that the names exist
 * and that reports come in the right order. Scripts leave their answer in the global result, which
 * eval hands back as text. Script handlers and the native listener both append to the Lua table
 * order, so their calls can be compared in one list. Globals last from one eval to the next within
 * a test, which lets touches sent from C++ run in between.
 */
#include "ScriptEval.h"
#include "ButtonTestSupport.h"
#include "Extends/EventDecode/SwipTouchDecoder.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

using namespace engine;
using namespace elf;

namespace {

// Tells the script which listener call came, so script and listener calls
// land in one list.
struct ScriptNote : IOnStayIndexChangeListener {
    // Set in SetUp before any report can come. The script must have created the table order by
    // then, because the calls below append to it.
    LuaEngine* lua = nullptr;
    void onChangeStart(int, int) override { lua->executeString("order[#order + 1] = 'listener start'"); }
    void onChangeFinished(int, int) override { lua->executeString("order[#order + 1] = 'listener finish'"); }
};

class GestureBinding : public elf_testing::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // The engine is reached through a singleton; dropping it first keeps the globals of an
        // earlier test out of this one.
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
        // Leaves the object on the Lua stack, where lua_setglobal takes it off and gives it its
        // name. The two calls belong together.
        lua->pushObject(scene, "ElfScene");
        lua_setglobal(lua->getLuaState(), "scene");
        note = autoreleased(new ScriptNote());
        note->lua = lua;
        lua->pushObject(note.get(), "IOnStayIndexChangeListener");
        lua_setglobal(lua->getLuaState(), "note");
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    LuaEngine* lua = nullptr;
    // Keeps the listener alive on the C++ side for as long as scripts can refer to it.
    RefPtr<ScriptNote> note;
};

} // namespace

TEST_F(GestureBinding, EveryBoundNameIsThere) {
    struct ClassNames {
        const char* cls;
        // Names separated by blanks. Where a list is split over several literals, the blank before
        // the closing quote matters, or two names would run together.
        const char* names;
    } surface[] = {
        {"FollowNode", "new new_local delete getFollowType setFollowType setStayRanges setStayNodes setCatched "
                       "getCatched getAnimateTime setAnimateTime setOnStayIndexChangeListener "
                       "registerSwipeListenerScriptHandler unregisterSwipeListenerScriptHandler getCurrentStayIndex "
                       "setCurrentStayIndex create"},
        {"HoldAndFollowNode", "new new_local delete initDelegate onHoldTrigger onStayIndexChangeStart "
                              "onStayIndexChangeFinished elfTouchBegan elfTouchMoved elfTouchEnded elfTouchCancelled "
                              "setMaxMove getMaxMove setHoldTime getHoldTime create setHoldScale getHoldScale "
                              "setHoldListener visit"},
        {"SwipNode", "new new_local delete create setChangeListener setRestrictXY addStayPoint updateStayPointBound "
                     "setMinMaxPoint setAnimateTime registerSwipeListenerScriptHandler "
                     "unregisterSwipeListenerScriptHandler clearStayPoints goToNewStayIndex setStayIndex "
                     "getTouchSpeedOffsetRate setTouchSpeedOffsetRate getTouchMoveOffsetRate setTouchMoveOffsetRate "
                     "setInterType getInterType setMaxTouchOffset getMaxTouchOffset"},
        {"NodeSet", "getSwipNode getRootSwipNode getFollowNode getRootFollowNode getHoldAndFollowNode "
                    "getRootHoldAndFollowNode"},
    };
    for (const auto& c : surface) {
        // Collects every missing name before answering, so a failure lists them all instead of the
        // first one.
        std::string code = std::string("local missing = {} for name in ('") + c.names +
                           "'):gmatch('%S+') do if type(" + c.cls +
                           "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                           "result = table.concat(missing, ' ')";
        EXPECT_EQ(eval(code), "") << c.cls;
    }
}

// Swipes tell the listener first, follow nodes the script first.
TEST_F(GestureBinding, ReportOrdersAndScriptArguments) {
    // Index 5 does not exist among the two stay points, so the swipe reports 0>0. The phase given
    // to a script handler is 0 for the start and 1 for the finish. The follow node is also stored
    // in the global follow, because f is local to this snippet and a later one needs it.
    EXPECT_EQ(eval(R"(
        order = {}
        local s = SwipNode:create()
        s:addStayPoint(0, 0)
        s:addStayPoint(50, 0)
        s:setChangeListener(note)
        s:registerSwipeListenerScriptHandler(function(phase, from, to)
            order[#order + 1] = 'script ' .. phase .. ' ' .. from .. '>' .. to end)
        s:setInterType(InterHelper.Linear)
        scene:addChild(s)
        s:goToNewStayIndex(5)
        local f = FollowNode:create()
        f:setOnStayIndexChangeListener(note)
        f:registerSwipeListenerScriptHandler(function(phase, from, to)
            order[#order + 1] = 'script ' .. phase .. ' ' .. from .. '>' .. to end)
        f:setContentSize(CCSize(480, 320))
        f:setStayNodes(CCArray:create())
        scene:addChild(f)
        follow = f
        result = tostring(s:getInterType() == InterHelper.Linear))"),
              "true");
    // No frame was stepped since the call, so the swipe has reported start and finish at once.
    EXPECT_EQ(eval("result = table.concat(order, ',')"),
              "listener start,script 0 0>0,listener finish,script 1 0>0");
    // The handlers look the table up by its global name at each call, so they write into the new
    // one.
    eval("order = {}");
    // The follow node fills the 480 x 320 frame, so the touch hits it. Its slot array is empty, so
    // the up reports start and finish without a flight.
    touch(0, 100, 100);
    touch(2, 100, 100);
    EXPECT_EQ(eval("result = table.concat(order, ',')"),
              "script 0 0>0,listener start,script 1 0>0,listener finish");
    // The tables hold 40 entries but the count passed is 2. The values are read back through the
    // getters and joined, so one comparison covers all three.
    EXPECT_EQ(eval(R"(
        local h = HoldAndFollowNode:create()
        h:setHoldScale(3)
        h:setHoldTime(10)
        local w, hh = {}, {}
        for i = 1, 40 do w[i] = 5 hh[i] = 6 end
        follow:setStayRanges(w, hh, 2)
        follow:setFollowType(0)
        result = table.concat({h:getHoldScale(), h:getHoldTime(), follow:getFollowType()}, ' '))"),
              "3 10 0");
}

// The script's hold listener runs after the node's own step, and wiring the
// node again keeps it.
TEST_F(GestureBinding, HoldListenersFollowTheNodesOwnStep) {
    // With a hold time of 0 the hold fires at the down, so no clock is needed. The second
    // initDelegate comes after the listener is set: a lost listener would leave held empty, and a
    // doubled one would fill it twice.
    EXPECT_EQ(eval(R"(
        local h = HoldAndFollowNode:create()
        h:setContentSize(CCSize(100, 100))
        h:setHoldTime(0)
        held = {}
        h:setHoldListener(function() held[#held + 1] = tostring(h:getCatched()) end)
        h:initDelegate()
        scene:addChild(h)
        piece = h
        result = 'ok')"),
              "ok");
    // The node has no position of its own and so sits in the middle of the frame, under this
    // point.
    touch(0, 240, 160);
    EXPECT_EQ(eval("result = table.concat(held, ',')"), "true") << "once, with the piece already caught";
    touch(1, 250, 170);
    // Ends the touch, so no finger stays down after the test.
    touch(2, 250, 170);
}
