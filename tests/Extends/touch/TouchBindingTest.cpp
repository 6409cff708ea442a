/*
 * Drives the touch bindings from Lua. Before a test runs, the fixture swaps in a new script engine
 * with the bindings registered, and eval runs a chunk on it and hands back text to compare. One
 * test looks names up in the bound tables. The other calls setters on real nodes and joins what
 * the getters answer, in order, into one line, so the first differing word shows which step went
 * wrong.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "Extends/node/TouchNode.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

class TouchBinding : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        // The flag is static and a script below turns it on, so TearDown has to put the old value
        // back for later tests.
        savedDynamic = TouchNode::sDynamicPriority;
        // The pointer is fetched last, since one taken before this call would belong to the
        // removed engine.
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    void TearDown() override {
        TouchNode::sDynamicPriority = savedDynamic;
        ElfTest::TearDown();
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    LuaEngine* lua = nullptr;
    bool savedDynamic = false;
};

} // namespace

TEST_F(TouchBinding, EveryBoundNameIsThere) {
    struct ClassNames {
        const char* cls;
        // Separated by spaces. Adjacent literals are joined as they stand, so a piece that is
        // continued must end in a space.
        const char* names;
    } surface[] = {
        {"TouchNode",
         "new new_local delete setEventDecoder setTouchEnable getTouchEnable getPriorityLevel setPriorityLevel "
         "getUseTouchBounds setUseTouchBounds setPenetrate getPenetrate addTouchBoundPoint getDynamicPriority "
         "setDynamicPriority"},
        {"ShieldNode", "new new_local delete create"},
        {"NodeHelper", "isRealTouchable setTouchable setTouchLocked getTouchLocked setTouchableAnyWay getTouchableAnyWay"},
        {"NodeSet", "getShieldNode getRootShieldNode"},
    };
    for (const auto& c : surface) {
        // The chunk collects the names that are not functions, so a failure prints exactly what is
        // missing.
        std::string code = std::string("local missing = {} for name in ('") + c.names +
                           "'):gmatch('%S+') do if type(" + c.cls +
                           "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                           "result = table.concat(missing, ' ')";
        EXPECT_EQ(eval(code), "") << c.cls;
    }
}

TEST_F(TouchBinding, ScriptsSetTouchFlagsAndShieldSettings) {
    // The fourth and fifth answers, false and true, show that the decoder's switch is separate
    // from the tag flags. Locking the parent then makes the point form false, the any-way flag on
    // the shield outweighs both the lock and setTouchable(false), and "p" gives nil because it is
    // a plain ElfNode.
    EXPECT_EQ(eval(R"(
        local parent = ElfNode:create()
        local shield = ShieldNode:create()
        parent:addChild(shield)
        shield:setContentSize(CCSize(10, 10))
        shield:setPriorityLevel(-4)
        shield:setPenetrate(true)
        shield:addTouchBoundPoint(1, 2)
        shield:setUseTouchBounds(true)
        shield:setTouchEnable(false)
        local out = {shield:getPriorityLevel(), tostring(shield:getPenetrate()), tostring(shield:getUseTouchBounds()),
                     tostring(shield:getTouchEnable()), tostring(NodeHelper:isRealTouchable(shield))}
        NodeHelper:setTouchLocked(parent, true)
        out[#out + 1] = tostring(NodeHelper:getTouchLocked(parent))
        out[#out + 1] = tostring(NodeHelper:isRealTouchable(shield, 5, 5))
        NodeHelper:setTouchableAnyWay(shield, true)
        out[#out + 1] = tostring(NodeHelper:getTouchableAnyWay(shield))
        out[#out + 1] = tostring(NodeHelper:isRealTouchable(shield))
        NodeHelper:setTouchable(shield, false)
        out[#out + 1] = tostring(NodeHelper:isRealTouchable(shield))
        local set = NodeSet:create()
        set:put("s", shield)
        set:put("p", parent)
        out[#out + 1] = tostring(set:getShieldNode("s") == shield)
        out[#out + 1] = tostring(set:getShieldNode("p"))
        TouchNode:setDynamicPriority(true)
        out[#out + 1] = tostring(TouchNode:getDynamicPriority())
        result = table.concat(out, " "))"),
              "-4 true true false true true false true true true true nil true");
}
