#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

using namespace engine;
using namespace elf;

namespace {

// Scripts reach curves and framework actions through the generated binding.
class ActionBinding : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    LuaEngine* lua = nullptr;
};

} // namespace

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
    EXPECT_EQ(eval("result = tostring(InterHelper.Bounce ~= InterHelper.Linear)"), "true");
    EXPECT_NE(eval("InterHelper.Linear.getInterpolation(nil, 0.5)").find("getInterpolation"), std::string::npos);
}
