/*
 * Runs Lua snippets against the bound animation classes and compares what they leave in the global
 * result with an expected string. The fixture sets up a new script engine for a test, and eval
 * sends code to it. One test looks for the bound method names, one follows the lifetime of keys
 * and tracks made by a script, and one plays the motion and frame animation nodes. Globals set by
 * one snippet are still there in the next eval of the same test, and the lifetime test depends on
 * that.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

// Owns nothing: lua is borrowed from ScriptEngineManager and is replaced at each SetUp.
class AnimateBinding : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        // The old engine has to go before the bindings are installed, so that getScriptEngine
        // below returns the one init_lua_extends has prepared and no globals of an earlier test
        // are seen.
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(AnimateBinding, EveryBoundNameIsThere) {
    // Pairs a Lua class with the method names scripts may call on it, separated by spaces.
    // Removing or renaming a binding means changing this list too.
    struct ClassNames {
        const char* cls;
        const char* names;
    } surface[] = {
        {"MotionCounter", "new new_local delete create count calcProgress setInterType getInterType setLoopMode getLoopMode setProgress getProgress setLoopStart getLoopStart setLoopEnd getLoopEnd reset"},
        {"ElfMotionNode", "new new_local delete setKeyStorage scanNodes create setPauseMotion getPauseMotion setInterType getInterType setLoopMode getLoopMode setProgress getProgress setLoopStart getLoopStart setLoopEnd getLoopEnd runAnimate continueAnimate setListener setMotionSpeed getMotionSpeed onEnter onExit update"},
        {"ElfMotionKeyNode", "new new_local delete create setInterType getInterType setLoopMode getLoopMode getTime setTime"},
        {"AbstractKeyFrame", "set clone"},
        {"FullPropertyKeyFrame", "create set propertyFromNode clone"},
        {"IModifierVector", "setFp"},
        {"PropertyModifierVector", "getKeyByIndex sortVector setLastIndex getLastIndex modifier setFp setFpWithAnchor addKey removeKeyByIndex getSize translateKeyIndex setKeyLoopMode setKeyInter setName getName setTarget getTarget clone"},
        {"FullPropertyModifierVector", "clone create modifier modifierWithAnchor translateKeyPos setKeyPos setKeyScale translateKeyScale setKeyRotate translateKeyRotate setKeyVisible switchKeyVisible setKeyAlpha translateKeyAlpha setKeyResid"},
        {"ModifierController", "new new_local delete create scanf findNodeByName setListener updateAnimate setProgress getProgress addFullPropertyModifierVector getFullPropertyModifierVectorByTarget setLife getLife setPeriod getPeriod setLoopMode getLoopMode setSpeedRate getSpeedRate setFPS getFPS setMaxF getMaxF setName getName setIndexRange setLoops resetListener setApplyAnchor getApplyAnchor setFixedFrameEnable getFixedFrameEnable update"},
        {"LoopModeHelper", "getLoopMode"},
        {"AnimateFrameNode", "new new_local delete getFrameTime setFrameTime create"},
        {"AnimateNode", "new new_local delete reset setCurrentIndex addAnimateFrame getUpdateRate setUpdateRate getPaused setPaused registerScriptHandler create onEnter onExit update"},
        {"SimpleAnimateNode", "new new_local delete setResid clearResidArray addResidToArray getResidArraySize getResidByIndex reset start stop getPaused setPaused getFrameDelay setFrameDelay create getAutoFree setAutoFree getProgress setProgress getDuration setDuration setListener setLoops setStayFrameIndex getStayFrameIndex setShaderVertFrag onEnter onExit update"},
        {"MultiSimpleAnimateNode", "new new_local delete create setState getState"},
        {"JointAnimateNode", "new new_local delete create clearResidArray addResidToArray setStepLoops getStepLoops setFrameDelay getFrameDelay setProgressTime getProgressTime setLoops getLoops start stop resetListener setListener getFrameCountByStep setPaused getRunningStep getRunningStepLoops getRunningLoops update"},
        {"NodeSet", "getAnimateNode getSimpleAnimateNode getMultiAnimateNode getJointAnimateNode getElfMotionNode getElfMotionKeyNode"},
    };
    for (const auto& c : surface) {
        // The snippet splits the names at spaces and collects those that aren't functions in the
        // class table. An empty result means that nothing is missing; otherwise the failure
        // message shows the missing names themselves.
        std::string code = std::string("local missing = {} for name in ('") + c.names +
                           "'):gmatch('%S+') do if type(" + c.cls +
                           "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                           "result = table.concat(missing, ' ')";
        EXPECT_EQ(eval(code), "") << c.cls;
    }
    // Pins the numbers behind the four loop constants, since scripts may store them as plain
    // numbers. The fifth value shows that the lowercase 'loop' gives 2, the number of STAY, and
    // not LOOP.
    EXPECT_EQ(eval("result = table.concat({LOOP, RELOOP, STAY, ENDLESS, LoopModeHelper:getLoopMode('loop')}, ' ')"),
              "0 1 2 3 2");
}

// Keys and tracks a script makes live as long as something keeps them: an
// unkept one goes with the pool, one a kept controller holds survives it.
TEST_F(AnimateBinding, ScriptMadeKeysAndTracksAreKeptOrCollected) {
    // A new key is transparent and hidden: a is 0 and visible is false. Scripts that want a
    // visible pose have to set these fields themselves, as the keys below do for a. The brackets
    // make the empty resid show up in the joined text.
    EXPECT_EQ(eval(R"(
        local k = FullPropertyKeyFrame:create()
        result = table.concat({k.frame, k.mode, tostring(k.inter == InterHelper:getInterpolator("Linear")),
                               k.a, tostring(k.visible), "[" .. k.resid .. "]"}, " "))"),
              "0 2 true 0 false []");
    // Builds two ownership chains for the steps that follow. The controller is retained and holds
    // keptTrack, which in turn holds keys at frames 0, 10 and 20 with x at 0, 100 and 200. lostKey
    // and lostTrack are stored in Lua globals, but a global doesn't count as a holder, so just the
    // pool keeps them alive.
    EXPECT_EQ(eval(R"(
        keptTrack = FullPropertyModifierVector:create()
        keptTrack:setName("ball")
        for i = 0, 2 do
            local k = FullPropertyKeyFrame:create()
            k.frame = i * 10
            k.x = i * 100
            k.a = 1
            k.scaleX = 1
            k.scaleY = 1
            keptTrack:addKey(k)
        end
        keptController = ModifierController:create()
        keptController:retain() -- as a holder would
        keptController:setMaxF(20)
        keptController:addFullPropertyModifierVector(keptTrack)
        lostKey = FullPropertyKeyFrame:create()
        lostTrack = FullPropertyModifierVector:create()
        result = keptTrack:getSize())"),
              "3");
    // Clearing the pool stands in for the end of a frame, when autoreleased objects without
    // another holder are destroyed.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Using a destroyed object from Lua raises an error, which pcall turns into false. The kept
    // track still answers with its three keys.
    EXPECT_EQ(eval("result = tostring(pcall(function() return lostKey:clone() end)) .. ' ' .. "
                   "tostring(pcall(function() return lostTrack:getSize() end)) .. ' ' .. keptTrack:getSize()"),
              "false false 3");
    // At 50 ms a frame, 500 ms is frame 10, so the node moves to x = 100. The second call passes
    // false and leaves the node where it is, although 250 ms would mean x = 50. getKeyByIndex
    // counts from zero, so index 2 is the last key with x = 200, and a cloned track comes without
    // a target.
    EXPECT_EQ(eval(R"(
        local node = ElfNode:create()
        keptTrack:setTarget(node)
        keptController:setProgress(500)
        local moved = node:getPosition().x
        keptController:setProgress(250, false)
        result = table.concat({moved, node:getPosition().x, keptTrack:getKeyByIndex(2).x,
                               tostring(keptTrack:clone():getTarget())}, " "))"),
              "100 100 200 nil");
    // The controller's last holder lets go: its tracks go with it.
    EXPECT_EQ(eval("keptController:release() result = tostring(pcall(function() return keptTrack:getSize() end))"),
              "false");
}

// One snippet covers six node types, and the expected string lists the entries of out in the order
// they were added. When it fails, count the words to find the node concerned.
TEST_F(AnimateBinding, ScriptsDriveMotionAndFrameAnimations) {
    // The track named "ball_Position" drives the child "ball": keys at 0 and 1000 ms with x 0 and
    // 100 give 50 at 500 ms. A run of 32 ms ends within five updates, calls the listener once and
    // pauses. The frame times of 0.125 s put 0.3 s in the third frame, and the handler still hears
    // of frame 1 on the way. The simple node's two frames last 0.2 s, so 0.25 s ends its single
    // loop and hides it. The state "run" finds the child named "#run", and a typed getter gives
    // nil for another type.
    EXPECT_EQ(eval(R"(
        local motion = ElfMotionNode:create()
        local storage = ElfNode:create()
        local ball = ElfNode:create()
        ball:setName("ball")
        motion:addChild(ball)
        motion:addChild(storage)
        local track = ElfNode:create()
        track:setName("ball_Position")
        storage:addChild(track)
        for i, x in ipairs({0, 100}) do
            local k = ElfMotionKeyNode:create()
            k:setTime((i - 1) * 1000)
            k:setPosition(CCPoint(x, 0))
            track:addChild(k)
        end
        motion:setKeyStorage(storage)
        local calls = 0
        motion:setListener(function() calls = calls + 1 end)
        motion:runAnimate()
        local endless = tostring(motion:getPauseMotion())
        motion:runAnimate(0, 32)
        for i = 1, 5 do motion:update(1 / 60) end
        motion:setProgress(500)
        local out = {endless, calls, tostring(motion:getPauseMotion()), ball:getPosition().x}

        local animate = AnimateNode:create()
        for i = 1, 3 do
            local f = AnimateFrameNode:create()
            f:setFrameTime(0.125)
            animate:addChild(f)
        end
        local seen = {}
        animate:registerScriptHandler(function(i) seen[#seen + 1] = i end)
        animate:update(0)
        animate:update(0.3)
        out[#out + 1] = table.concat(seen, ",")

        local simple = SimpleAnimateNode:create()
        simple:setFrameDelay(0.1)
        simple:addResidToArray("image/red.png")
        simple:addResidToArray("image/cell.png")
        local stops = 0
        simple:setListener(function() stops = stops + 1 end)
        simple:setLoops(1)
        simple:update(0.25)
        out[#out + 1] = stops
        out[#out + 1] = tostring(simple:isVisible())

        local joint = JointAnimateNode:create()
        joint:addResidToArray("image/red.png", 0)
        out[#out + 1] = joint:getFrameCountByStep(0)
        out[#out + 1] = tostring(pcall(function() joint:addResidToArray("image/red.png", -1) end))

        local multi = MultiSimpleAnimateNode:create()
        simple:setName("#run")
        multi:addChild(simple)
        out[#out + 1] = tostring(multi:setState("run"))
        local set = NodeSet:create()
        set:put("m", multi)
        set:put("s", simple)
        out[#out + 1] = tostring(set:getMultiAnimateNode("m") == multi)
        out[#out + 1] = tostring(set:getMultiAnimateNode("s"))
        out[#out + 1] = tostring(set:getSimpleAnimateNode("s"):getResidArraySize())
        result = table.concat(out, " "))"),
              "false 1 true 50 0,1,2 1 false 1 false true true nil 2");
}
