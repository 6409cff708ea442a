/*
 * Runs Lua snippets against the generated binding and compares what they leave behind with an
 * expected string. One fixture starts the script engine anew for a test; a second, built on it,
 * adds a running scene that scripts reach as a global. Time and the autorelease pool are moved on
 * from C++ between snippets, so whatever a later snippet needs has to sit in a Lua global, since
 * locals end with their chunk. Native state, such as the number of live script handlers, is
 * checked from C++ between the same steps.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

// Scripts reach curves and framework actions through the generated binding.
class ActionBinding : public elf_testing::ElfTest {
protected:
    // Removing the current engine before init_lua_extends keeps globals and handlers of an earlier
    // test out of this one. The pointer is fetched after the initialisation because the removal
    // ends the use of any older one.
    void SetUp() override {
        ElfTest::SetUp();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    // Scripts answer through the global `result`. When a script fails, the returned text holds the
    // error message instead, which is why the failure cases below search it with find rather than
    // compare it whole.
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    LuaEngine* lua = nullptr;
};

} // namespace

// A name goes into `bad` if its field is missing or if lookup by name gives a different object, so
// the leading 0 in the expected text means that all the names agree. The numbers after it sample
// the curves: Acce at 0.5 gives 0.25, Overshoot at 0.5 gives 1.125. The three trues are fallbacks
// to Linear: for nil, for 'bounce' (lookup is case-sensitive) and for a number.
TEST_F(ActionBinding, CurvesAreSharedReadOnlyAndFoundByName) {
    EXPECT_EQ(eval(R"(
        local names = {'Acce', 'AcceDece', 'Anticipate', 'AnticipateOvershoot', 'Bounce', 'Cycle', 'Dece', 'Linear',
                       'Overshoot', 'Viscous', 'EaseBackIn', 'EaseBackOut', 'EaseBackInOut', 'EaseBounceIn',
                       'EaseBounceOut', 'EaseBounceInOut', 'EaseExponentialIn', 'EaseExponentialOut',
                       'EaseExponentialInOut', 'EaseSineIn', 'EaseSineOut', 'EaseSineInOut'}
        local bad = {}
        for _, n in ipairs(names) do
            if InterHelper[n] == nil or InterHelper:getInterpolator(n) ~= InterHelper[n] then bad[#bad + 1] = n end
        end
        result = table.concat({#bad, string.format('%.4f', InterHelper.Viscous:getInterpolation(1)),
                               InterHelper.Acce:getInterpolation(0.5),
                               string.format('%.4f', InterHelper:getInterpolator('Overshoot'):getInterpolation(0.5)),
                               tostring(InterHelper:getInterpolator(nil) == InterHelper.Linear),
                               tostring(InterHelper:getInterpolator('bounce') == InterHelper.Linear),
                               tostring(InterHelper:getInterpolator(3) == InterHelper.Linear)}, ' '))"),
              "0 1.0000 0.25 1.1250 true true true");
    // The class fields cannot be replaced by a script.
    EXPECT_NE(eval("InterHelper.Bounce = InterHelper.Linear").find("read-only"), std::string::npos);
    // An error alone would not prove that the write was blocked, so the field is read again
    // afterwards.
    EXPECT_EQ(eval("result = tostring(InterHelper.Bounce ~= InterHelper.Linear)"), "true");
    // Calling with a dot passes nil as the object. The binding has to turn that into a script
    // error naming the method instead of calling through a null pointer.
    EXPECT_NE(eval("InterHelper.Linear.getInterpolation(nil, 0.5)").find("getInterpolation"), std::string::npos);
}

namespace {

// Binding cases that run actions: a running scene reachable as `stage`.
class ActionRunBinding : public ActionBinding {
protected:
    // The scene is entered before any script runs because actions advance on running nodes. It is
    // published under the type name "CCScene", which lets scripts call the scene methods on
    // `stage`.
    void SetUp() override {
        ActionBinding::SetUp();
        stage = Scene::create();
        stage->setContentSize(Size(960, 640));
        stage->onEnter();
        lua->pushObject(stage.get(), "CCScene");
        lua_setglobal(lua->getLuaState(), "stage");
    }
    // Actions and children go while the scene is still entered and the engine still exists, so
    // listeners that fire on cancellation have somewhere to run. The reference is dropped before
    // the base fixture is torn down.
    void TearDown() override {
        stage->stopAllActions();
        stage->removeAllChildren();
        stage->onExit();
        stage = nullptr;
        ActionBinding::TearDown();
    }
    // Feeds the action manager directly, so no real time is involved. Steps such as 0.25 and 0.5
    // are exact in binary and add up without rounding.
    void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) Director::getInstance()->getActionManager()->update(dt);
    }
    RefPtr<Scene> stage;
};

} // namespace

// Follows script handlers through their whole life: registered with the listener, duplicated by
// clone, and released along with the action that owns them. `mover` and `calls` are globals
// because the snippet after the ticks reads them.
TEST_F(ActionRunBinding, ListenersAreScriptFunctionsAndCopiesOwnTheirs) {
    int before = lua->liveHandlerCount();
    EXPECT_EQ(eval(R"(
        calls = {}
        mover = ElfNode:create()
        stage:addChild(mover)
        local original = ElfAction:create(CCMoveBy:create(0.25, CCPoint(5, 0)))
        original:setListener(function() calls[#calls + 1] = 'copy' end)
        local copied = original:clone()
        mover:runAction(copied)
        local d = ElfDelay:create(0.5)
        d:setListener(function() calls[#calls + 1] = 'delay' end)
        mover:runAction(d)
        result = table.concat({tolua.type(copied), tostring(copied ~= original), d:getDuration()}, ' '))"),
              "ElfAction true 0.5");
    // Three handlers: the original's, the clone's own and the delay's. A clone sharing its handler
    // with the original would give two here, and its listener would be lost when the original
    // dies.
    EXPECT_EQ(lua->liveHandlerCount(), before + 3);
    // The original dies with this frame's pool; the running copy's handler lives on.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(lua->liveHandlerCount(), before + 2);
    // The move ends on the first 0.25 step and the delay on the second, which fixes the order
    // "copy delay". The third step would expose a listener that fires twice.
    tick(0.25f, 3);
    EXPECT_EQ(eval("result = table.concat(calls, ' ') .. ' ' .. mover:getPosition().x"), "copy delay 5");
    EXPECT_EQ(lua->liveHandlerCount(), before); // gone with the finished actions
    EXPECT_NE(eval("ElfAction:create(nil)").find("delegate action must not be NULL"), std::string::npos);
    // A number is refused by the argument check, whose message carries the name of the bound
    // function.
    EXPECT_NE(eval("ElfDelay:create(1):setListener(3)").find("error in function 'setListener'."), std::string::npos);
}

// Checks that the curve wrapper keeps its script type through reverse and copy, that Follow and
// Bind give nil without a destination, and that all three move nodes correctly. The nodes are kept
// in the global `movers` for the later snippets.
TEST_F(ActionRunBinding, CurvedAndFollowingActionsFromScripts) {
    EXPECT_EQ(eval(R"(
        local a = ElfNode:create()
        local b = ElfNode:create()
        stage:addChild(a)
        stage:addChild(b)
        b:setPosition(CCPoint(100, 40))
        movers = {a = a, b = b}
        local move = CCMoveBy:create(1, CCPoint(100, 0))
        local curved = ElfInterAction:create(move, InterHelper.Overshoot)
        a:runAction(curved)
        local back = curved:reverse()
        result = table.concat({tolua.type(curved), tostring(ElfFollow:create(1, nil)), tostring(ElfBind:create(1, nil)),
                               tolua.type(back), tolua.type(curved:copy())}, ' '))"),
              "ElfInterAction nil nil ElfInterAction ElfInterAction");
    tick(0.5f);
    // Overshoot at 0.5 is 1.125: past the end, unclamped.
    EXPECT_EQ(eval("result = string.format('%.1f', movers.a:getPosition().x)"), "112.5");
    // These two start after the first tick, so the next 0.5 is exactly half of their one second.
    // From the origin towards (100, 40), Follow has reached (50, 20), while Bind is already on the
    // destination at its first update.
    EXPECT_EQ(eval(R"(
        local c = ElfNode:create()
        stage:addChild(c)
        c:runAction(ElfFollow:create(1, movers.b))
        movers.c = c
        local d = ElfNode:create()
        stage:addChild(d)
        d:runAction(ElfBind:create(1, movers.b))
        movers.d = d
        result = 'ok')"),
              "ok");
    tick(0.5f);
    EXPECT_EQ(eval("result = movers.c:getPosition().x .. ',' .. movers.c:getPosition().y .. ' ' .. "
                   "movers.d:getPosition().x .. ',' .. movers.d:getPosition().y"),
              "50,20 100,40");
}

// The perspective comes back by value: setting p.fovy to 10 leaves the layer at 50. The typed
// getters of NodeSet check the real class, so the layer also passes as an Elf3DNode, but asking
// for the card as an Elf3DLayer gives nil.
TEST_F(ActionBinding, ThreeDNodesAndLayersFromScripts) {
    EXPECT_EQ(eval(R"(
        local layer = Elf3DLayer:create()
        layer:setPerspective(50, 99, 2, 900)
        local p = layer:getPerspective()
        p.fovy = 10 -- a copy
        local card = Elf3DNode:create()
        card:setRotateX(30)
        card:setRotateY(-45)
        card:setScaleZ(2)
        card:setDrawOrdianlByZ(false)
        layer:addChild(card)
        local set = NodeSet:create()
        set:put('layer', layer)
        set:put('card', card)
        result = table.concat({layer:getPerspective().fovy, p.zNear, p.zFar, card:getRotateX(), card:getRotateY(),
                               card:getScaleZ(), tostring(card:getDrawOrdianlByZ()), tolua.type(set:getElf3DLayer('layer')),
                               tolua.type(set:getElf3DNode('layer')), tostring(set:getElf3DLayer('card')),
                               tolua.type(set:getElf3DNode('card'))}, ' '))"),
              "50 2 900 30 -45 2 false Elf3DLayer Elf3DLayer nil Elf3DNode");
    EXPECT_EQ(eval(R"(
        local n = ElfNode:create()
        n:runAction(ActionResid:create('red.png'))
        n:runAction(ActionPlaceAnchor:create(CCPoint(0, 1)))
        local c = AddColorAction:create(1, 2, 3, 4)
        result = tolua.type(c:copy()) .. ' ' .. tostring(c:initColor(5, 6, 7, 8)))"),
              "AddColorAction true");
}

// Builds one script per class that collects the listed names which are not functions, so a failure
// prints exactly what is missing. An absent class fails too: indexing nil raises an error, and its
// text is not the expected empty string.
TEST_F(ActionBinding, EveryBoundNameIsThere) {
    struct ClassNames {
        const char* cls;
        const char* names;
    };
    // Names are split at white space by the '%S+' pattern. Where a list runs over two string
    // literals, the first must end in a space, or the names on both sides of the break merge into
    // one.
    const ClassNames surface[] = {
        {"Interpolator", "getInterpolation"},
        {"InterHelper", "getInterpolator"},
        {"ElfAction", "new new_local delete setListener clone create"},
        {"ElfDelay", "new new_local delete setListener clone create setDuration getDuration getElapsed copy isDone "
                     "startWithTarget step stop update"},
        {"ElfFollow", "new new_local delete initWithDestinationNode create"},
        {"ElfBind", "new new_local delete initWithDestinationNode create"},
        {"ElfInterAction", "new new_local initInterpolator create copy reverse update"},
        {"ActionResid", "new new_local delete create"},
        {"ActionPlaceAnchor", "new new_local delete create copy update"},
        {"AddColorAction", "initColor create copy update"},
        {"Elf3DNode", "new new_local delete create getRotateX setRotateX getRotateY setRotateY getScaleZ setScaleZ "
                      "setDrawOrdianlByZ getDrawOrdianlByZ"},
        {"Elf3DLayer", "new new_local delete create getPerspective setPerspective"},
    };
    for (const auto& c : surface) {
        std::string code = std::string("local missing = {} for name in ('") + c.names +
                           "'):gmatch('%S+') do if type(" + c.cls +
                           "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                           "result = table.concat(missing, ' ')";
        EXPECT_EQ(eval(code), "") << c.cls;
    }
    // Without an argument `new` makes a delay of 0 seconds; with 2 it makes one of 2 seconds.
    EXPECT_EQ(eval("local d = ElfDelay:new() result = d:getDuration() .. ' ' .. ElfDelay:new(2):getDuration() d:delete()"),
              "0 2");
}
