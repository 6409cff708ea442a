/*
 * Exercises engine classes from Lua: actions, notifications, menu items and scene transitions.
 * Each test runs a script chunk in the fixture's engine and checks it either with Lua asserts,
 * which make run fail, or by reading the globals the chunk left behind. The action tests advance
 * time themselves by calling ActionManager::update, so results do not depend on a clock. Objects
 * needed by a later chunk are kept in globals and retained, then released at the end.
 */
#include "ScriptFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"

using script_testing::ScriptTest;

namespace {

TEST_F(ScriptTest, ActionsBuiltInScriptsRunOnNodes) {
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    // The node is in no scene, so onEnter is called by hand, and retain keeps it alive for the
    // second chunk.
    ASSERT_TRUE(run(R"(
        order = ''
        node = CCNode:create() node:retain() node:onEnter()
        local seq = CCSequence:createWithTwoActions(CCMoveTo:create(0.5, ccp(100, 0)),
            CCCallFuncN:create(function(n) order = order .. 'done@' .. n:getPositionX() end))
        local arr = CCArray:create()
        arr:addObject(CCDelayTime:create(0.25)) arr:addObject(CCCallFunc:create(function() order = order .. 'delay;' end))
        node:runAction(seq)
        node:runAction(CCSequence:create(arr))
        running = node:numberOfRunningActions()
    )"));
    EXPECT_EQ(number("running"), 2);
    // With the call below this makes seven steps of 0.1 s, 0.7 s in all and past the 0.5 s move.
    // The 0.25 s delay ends first, so "delay;" comes before "done@100", and the 100 shows that the
    // callback ran after the move had finished.
    for (int i = 0; i < 6; ++i) actions->update(0.1f);
    actions->update(0.1f);
    EXPECT_EQ(text("order"), "delay;done@100");
    ASSERT_TRUE(run("assert(node:numberOfRunningActions() == 0) node:onExit() node:release() node = nil"));
}

TEST_F(ScriptTest, CallFuncHandlerIsReleasedWithTheAction) {
    int before = engine->liveHandlerCount();
    {
        // The pool owns the autoreleased action. Leaving the block drains it, which destroys the
        // action and must take the handler with it.
        engine::AutoreleasePool pool;
        // The handler is kept as a number, so it can still be looked up after the action is gone.
        ASSERT_TRUE(run("local a = CCCallFunc:create(function() end) handler = a:getScriptHandler()"));
        EXPECT_EQ(engine->liveHandlerCount(), before + 1);
    }
    EXPECT_EQ(engine->liveHandlerCount(), before);
    EXPECT_FALSE(engine->isLiveHandler(static_cast<int>(number("handler"))));
}

TEST_F(ScriptTest, EaseAndRepeatForms) {
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    ASSERT_TRUE(run(R"(
        n = CCNode:create() n:retain() n:onEnter()
        n:runAction(CCEaseIn:create(CCScaleTo:create(1, 2), 2))
        n:runAction(CCRepeat:create(CCRotateBy:create(0.5, 90), 2))
        local forever = CCRepeatForever:create(CCSequence:createWithTwoActions(CCDelayTime:create(0.1), CCHide:create()))
        forever:setTag(9) n:runAction(forever)
    )"));
    // Eleven steps come to 1.1 s, enough for the 1 s scale and for two turns of 0.5 s. Two turns
    // of 90 degrees give the 180 checked below, while the repeating action must still be found by
    // its tag.
    for (int i = 0; i < 11; ++i) actions->update(0.1f);
    ASSERT_TRUE(run("assert(math.abs(n:getScaleX() - 2) < 1e-4, n:getScaleX())"
                    "assert(math.abs(n:getRotation() - 180) < 1e-3, n:getRotation())"
                    "assert(n:getActionByTag(9) ~= nil and not n:isVisible())"
                    "n:stopAllActions() n:onExit() n:release()"));
}

TEST_F(ScriptTest, NotificationsReachScriptObservers) {
    ASSERT_TRUE(run(R"(
        got = ''
        local c = CCNotificationCenter:sharedNotificationCenter()
        owner = CCNode:create() owner:retain()
        c:registerScriptObserver(owner, function(name, obj) got = got .. name .. ':' .. tolua.type(obj) end, 'elf.test')
        c:postNotification('elf.test', CCString:create('x'))
        c:unregisterScriptObserver(owner, 'elf.test')
        c:postNotification('elf.test')
        owner:release()
    )"));
    // A single entry proves both halves: the first post arrived with its object's class intact,
    // and the post after unregistering added nothing.
    EXPECT_EQ(text("got"), "elf.test:CCString");
}

} // namespace

namespace {

TEST_F(ScriptTest, MenuItemTapReachesItsScriptHandlerWithTagAndItem) {
    ASSERT_TRUE(run(R"(
        item = CCMenuItem:create() item:setTag(5)
        item:registerScriptTapHandler(function(tag, it) tapped = tag .. ':' .. tostring(rawequal(it, item)) end)
        item:activate()
    )"));
    // rawequal shows that the handler gets the very Lua value the script already holds, not a
    // second wrapper for the same item.
    EXPECT_EQ(text("tapped"), "5:true");
}

TEST_F(ScriptTest, TransitionsWrapScenes) {
    ASSERT_TRUE(run(R"(
        local s = CCScene:create()
        local forms = {
            CCTransitionFade:create(0.5, s), CCTransitionFade:create(0.5, s, ccc3(255, 0, 0)),
            CCTransitionFlipX:create(0.5, s), CCTransitionFlipY:create(0.5, s, kCCTransitionOrientationDownOver),
            CCTransitionMoveInL:create(0.5, s), CCTransitionSlideInB:create(0.5, s), CCTransitionTurnOffTiles:create(0.5, s),
            CCTransitionCrossFade:create(0.5, s), CCTransitionRotoZoom:create(0.5, s), CCTransitionFadeUp:create(0.5, s),
        }
        for i, t in ipairs(forms) do
            assert(t:isTransition(), i) assert(rawequal(t:getInScene(), s), i) assert(t:getDuration() == 0.5, i)
        end
    )"));
}

} // namespace
