/*
 * Sends touches through the director's dispatcher to a Lua layer handler and checks which phases
 * arrive and with what coordinates. Each test runs a scene from script, steps one frame, then
 * plays a finger's phases through touch. The handler appends to the global got, which text reads
 * back.
 */
#include "GLFixture.h"
#include "engine/base/Array.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

namespace {

class LayerTouchTest : public testing_support::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Removing the old engine first gives each test a fresh Lua state, without globals from
        // the test before.
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        engine = engine::ScriptEngineManager::getInstance()->getScriptEngine();
        // The height of 100 is the base for the flipped y values expected below.
        useFrame(200, 100);
    }
    // One finger, the same touch object through all phases as a view keeps it.
    void touch(unsigned int phase, float x, float yFromTop) {
        // The RefPtr holds the touch beyond the autorelease pool, so later phases reuse the same
        // object.
        if (!finger) finger = engine::autoreleased(new engine::Touch());
        finger->setTouchInfo(1, x, yFromTop);
        engine::Array* touches = engine::Array::create();
        touches->addObject(finger.get());
        engine::Director::getInstance()->getTouchDispatcher()->touches(touches, nullptr, phase);
    }
    std::string text(const char* global) {
        lua_State* L = engine->getLuaState();
        lua_getglobal(L, global);
        // lua_tostring gives null for nil, so an unset global reads as an empty string.
        std::string v = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return v;
    }
    // The field hides the namespace of the same name, yet engine::Touch still works because lookup
    // before :: ignores variables.
    engine::LuaEngine* engine = nullptr;
    engine::RefPtr<engine::Touch> finger;
};

TEST_F(LayerTouchTest, ScriptTouchHandlerSeesPhasesInGLCoordinatesAndClaimsOnBegan) {
    ASSERT_EQ(engine->executeString(R"(
        got = ''
        local scene = CCScene:create()
        local layer = CCLayer:create()
        layer:registerScriptTouchHandler(function(event, x, y)
            got = got .. event .. '@' .. x .. ',' .. y .. ';'
            return event == 'began'
        end)
        layer:setTouchEnabled(true)
        scene:addChild(layer)
        CCDirector:sharedDirector():runWithScene(scene)
    )"), 0);
    step(1);
    touch(engine::CCTOUCHBEGAN, 10, 30);
    touch(engine::CCTOUCHMOVED, 20, 30);
    touch(engine::CCTOUCHENDED, 20, 40);
    // y is counted from the bottom: 100 - 30 = 70, and 100 - 40 = 60.
    EXPECT_EQ(text("got"), "began@10,70;moved@20,70;ended@20,60;");
}

TEST_F(LayerTouchTest, ATouchNotClaimedOnBeganIsNotFollowed) {
    ASSERT_EQ(engine->executeString(R"(
        got = ''
        local scene = CCScene:create()
        local layer = CCLayer:create()
        layer:registerScriptTouchHandler(function(event, x, y) got = got .. event .. ';' return false end)
        layer:setTouchEnabled(true)
        scene:addChild(layer)
        CCDirector:sharedDirector():runWithScene(scene)
    )"), 0);
    step(1);
    touch(engine::CCTOUCHBEGAN, 10, 30);
    touch(engine::CCTOUCHMOVED, 20, 30);
    touch(engine::CCTOUCHCANCELLED, 20, 30);
    // Returning false on began gives the touch up, so neither the move nor the cancel reaches the
    // handler.
    EXPECT_EQ(text("got"), "began;");
}

} // namespace
