#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/node/ElfScene.h"
#include "engine/script/LuaEngine.h"
#include "engine/scene/Director.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

// Scripts build the gauges, shapes, dials, tabs, pieces and carousels.
class DialsBinding : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    std::string missing(const char* cls, const char* names) {
        return eval(std::string("local missing = {} for name in ('") + names +
                    "'):gmatch('%S+') do if type(" + cls +
                    "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                    "result = table.concat(missing, ' ')");
    }
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(DialsBinding, GaugesAndShapes) {
    EXPECT_EQ(missing("ElfProgressTimer",
                      "new new_local delete getType getPercentage getSprite initWithSprite setPercentage setSprite "
                      "setType setReverseProgress setAnchorPoint setColor getColor getOpacity setOpacity "
                      "setOpacityModifyRGB isOpacityModifyRGB isReverseDirection setReverseDirection "
                      "progressWithSprite create"),
              "");
    EXPECT_EQ(missing("ProgressNode", "new new_local delete create setPercentageInTime"), "");
    EXPECT_EQ(missing("RectangleNode", "new new_local delete setShaderProgram create"), "");
    EXPECT_EQ(missing("ShaderNode",
                      "new new_local delete setShaderVertFrag setBackgroundNotification create setResid setVect"),
              "");
    EXPECT_EQ(eval(R"(
        local p = ProgressNode:create()
        p:setResid("red.png")
        p:setPercentage(150)
        local c = p:getColor()
        p:setColor(ccc3(1, 2, 3))
        local t = ElfProgressTimer:create(p:getSprite())
        t:setType(1)
        result = p:getPercentage() .. " " .. c.r .. " " .. t:getType() .. " " .. tostring(t:getSprite() == p:getSprite()))"),
              "100 255 1 true");
    testing_support::LogCapture log;
    EXPECT_EQ(eval(R"(
        local s = ShaderNode:create()
        s:setVect(7, 1, 2, 3, 4)
        s:setShaderVertFrag(nil, "shader/missing.fsh")
        local r = RectangleNode:create()
        r:setShaderProgram(nil)
        result = "ok")"),
              "ok");
    EXPECT_TRUE(log.contains("Index Out Of Array Bounds."));
}

TEST_F(DialsBinding, Dial) {
    EXPECT_EQ(missing("CircleNode",
                      "new new_local delete create setStayIndex getStayIndex isSelelced getAnimateTime setAnimateTime "
                      "getMinRotate setMinRotate getMaxRotate setMaxRotate addStayRotates clearStayRotates setRotation"),
              "");
    EXPECT_EQ(eval(R"(
        local d = CircleNode:create()
        local child = ElfNode:create()
        d:addChild(child)
        d:addStayRotates(0)
        d:addStayRotates(45)
        d:setStayIndex(1)
        d:setStayIndex(-1)
        result = d:getRotation() .. " " .. child:getRotation() .. " " .. d:getStayIndex())"),
              "45 -45 -1");
}
