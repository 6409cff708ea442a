/*
 * Checks from Lua how the label classes are bound: which functions their class tables hold, what
 * the create overloads make of their arguments, and under which class a label from a document
 * reaches a script. A test hands a chunk to eval, the chunk leaves one joined string in result,
 * and the test compares it as a whole. The engine is made anew in SetUp, so globals set by one
 * test's chunks do not reach the next.
 */
#include "ScriptEval.h"
#include "LabelTestSupport.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

using namespace engine;
using namespace elf;

namespace {

class LabelBinding : public elf_testing::LabelTest {
protected:
    // The base runs first because the chunks rely on its font map and search path. The engine
    // pointer is fetched last, after the old engine is removed, so that lua does not point to the
    // removed one.
    void SetUp() override {
        LabelTest::SetUp();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    // Builds a chunk that splits names at white space and collects those for which the class table
    // holds no function. An empty answer means that nothing is missing, and a failure prints the
    // absent names: asking for "create nosuch" gives "nosuch". The names land inside a
    // single-quoted Lua string, so they must hold no quote.
    std::string missing(const char* cls, const char* names) {
        return eval(std::string("local missing = {} for name in ('") + names +
                    "'):gmatch('%S+') do if type(" + cls +
                    "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                    "result = table.concat(missing, ' ')");
    }
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(LabelBinding, EveryLabelOperationIsReachable) {
    // The pieces join into one literal, so the blank at the end of a piece keeps its last name
    // apart from the next one.
    const char* shared = "setString getString getHorizontalAlignment setHorizontalAlignment getVerticalAlignment "
                         "setVerticalAlignment getDimensions setDimensions getFontSize setFontSize getFontName "
                         "setFontName enableShadow disableShadow enableStroke disableStroke setFontFillColor";
    EXPECT_EQ(missing("ElfLabelTTF", (std::string("new new_local delete description node create ") + shared).c_str()), "");
    EXPECT_EQ(missing("TextNode", "new new_local delete create"), "");
    EXPECT_EQ(missing("LabelNode", (std::string("new new_local delete create description ") + shared).c_str()), "");
    EXPECT_EQ(missing("BMFontNode", "new new_local delete create setString getString setFntFile getFntFile "
                                    "setAlignment setDesignedWidth setLineBreakWithoutSpace"),
              "");
}

TEST_F(LabelBinding, ScriptsMakeLabelsInEveryFormAndKeepCopiesOfTheirSizes) {
    // dims is read before a gets 10 by 10, so the expected "200 40" shows that the script holds a
    // copy and not a view of the label. The font "title" comes back mapped. tostring is needed for
    // ok because table.concat refuses booleans, and the expected text ends in a blank that belongs
    // to the assertion message.
    EXPECT_EQ(eval(R"(
        local a = TextNode:create("six", CCSize(200, 40), 2, 1, "Helvetica", 20)
        local b = TextNode:create("five", CCSize(100, 0), 0, "title", 18)
        local c = TextNode:create("three", "Helvetica", 16)
        -- Not meant to be called: from a script its assertion is an error.
        local ok, err = pcall(function() return TextNode:create() end)
        local dims = a:getDimensions()
        a:setDimensions(CCSize(10, 10))
        result = table.concat({a:getHorizontalAlignment(), a:getVerticalAlignment(), dims.width, dims.height,
                               b:getFontName(), b:getHorizontalAlignment(), c:getString(), tostring(ok), err}, " ")
    )"),
              "2 1 200 40 DejaVu Sans Mono 0 three false TextNode : Should Not Be Here ");
    // Only the sign of the widths is compared, since their exact values depend on the fonts. The
    // stroke is set without an update, before there is a text.
    EXPECT_EQ(eval(R"(
        local l = LabelNode:create()
        l:setFontSize(20)
        l:enableStroke(ccc4f(1, 0, 0, 1), 2, false)
        l:setString("pool")
        local w = l:getContentSize().width
        local bm = BMFontNode:create()
        bm:setFntFile("bmfont/blocky.fnt")
        bm:setString("HI")
        result = tostring(w > 0) .. " " .. tostring(bm:getContentSize().width > 0) .. " " .. bm:getString()
    )"),
              "true true HI");
}

TEST_F(LabelBinding, DocumentLabelsComeBackUnderTheirOwnClasses) {
    // tolua.type names the class a value was pushed under, so a label handed over as a plain base
    // node would show here. Casting the LabelNode to a TextNode has to give nil and not a wrongly
    // typed object.
    EXPECT_EQ(eval(R"(
        local set = XMLFactory:getInstance():create("labels.xml")
        local t, l = set:getTextNode("t"), set:getLabelNode("l")
        result = tolua.type(t) .. " " .. tolua.type(l) .. " " .. l:getString() .. " " ..
                 tostring(NodeHelper:toTextNode(l)) .. " " .. tolua.type(NodeHelper:toTextNode(t))
    )"),
              "TextNode LabelNode 你好 nil TextNode");
}

TEST_F(LabelBinding, RichLabelNodeFromScripts) {
    EXPECT_EQ(missing("RichLabelNode", "new new_local delete create enableShadow disableShadow enableStroke "
                                       "disableStroke setFontFillColor setString getString getHorizontalAlignment "
                                       "setHorizontalAlignment getVerticalAlignment setVerticalAlignment "
                                       "getDimensions setDimensions getFontSize setFontSize getFontName setFontName "
                                       "setColor setLinkTarget setLinkTargetForAll setLinkPriority"),
              "");
    // The link target is set after the text, because a label has no link items before it.
    // getString returns the markup as it was given, tags included.
    EXPECT_EQ(eval(R"(
        local r = RichLabelNode:create()
        r:setFontSize(18)
        r:setString("[b]bold[/b] and [link tag=3]a link[/link]")
        r:setLinkTarget(3, CCCallFunc:create(function() end))
        r:setColor(ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 0), ccp(0, -1))
        local size = r:getContentSize()
        result = tostring(size.width > 0) .. " " .. r:getString()
    )"),
              "true [b]bold[/b] and [link tag=3]a link[/link]");
}
