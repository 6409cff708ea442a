#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/LayoutNode.h"
#include "engine/script/ToluaBridge.h"
#include "lua/Lua_extends.h"

#include <memory>
#include <tinyxml.h>

using namespace elf;

namespace {

// A framework node class no binding knows: scripts see it as its nearest bound base.
class UnboundLayout : public LayoutNode {
public:
    static UnboundLayout* create() {
        auto* node = new UnboundLayout();
        node->init();
        node->autorelease();
        return node;
    }
};

// Objects reach scripts through operations that declare a base class
// (CCObject, CCNode); scripts must still get them as what they are.
class ScriptObjectType : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = engine::ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    void TearDown() override {
        XMLFactory::setManifestToLayerOrScene(true);
        ElfTest::TearDown();
    }
    // Builds markup and hands the set to scripts as the global `set`.
    void buildSet(const std::string& xml) {
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "types.xml"));
        ASSERT_NE(doc, nullptr);
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        ASSERT_NE(set, nullptr);
        lua->pushObject(set, "NodeSet");
        lua_setglobal(lua->getLuaState(), "set");
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    engine::LuaEngine* lua = nullptr;
    std::unique_ptr<TiXmlDocument> doc;
};

} // namespace

TEST_F(ScriptObjectType, BaseTypedReturnsGiveTheObjectsOwnClass) {
    buildSet(R"(<manifest><LayoutNode FullName="row"><ButtonNode FullName="ok"/><ListNode FullName="pad"/></LayoutNode></manifest>)");
    // Met first as a CCObject, a CCNode and a CCObject root: each is its own
    // class, stays so on later pushes, and addChild takes it.
    EXPECT_EQ(eval(R"(
        local row = set:getObject("row")
        local first = NodeHelper:getChildByIndex(row, 0)
        local root = set:getRootObject()
        local r = {tolua.type(row), tolua.type(first), tolua.type(root), tolua.type(set:getObject("pad"))}
        r[#r + 1] = tostring(rawequal(row, set:getLayoutNode("row")))
        r[#r + 1] = tolua.type(set:getObject("row"))
        local holder = ElfNode:create()
        row:removeFromParentAndCleanup(false)
        holder:addChild(row)
        r[#r + 1] = tostring(rawequal(NodeHelper:getChildByIndex(holder, 0), row))
        r[#r + 1] = row:getMode()
        result = table.concat(r, " "))"),
              "LayoutNode ButtonNode ElfLayer ListNode true LayoutNode true 0");
}

TEST_F(ScriptObjectType, NativePushesUnderABaseNameAreUpgradedToo) {
    // The host's own pushes (listeners, controllers) name a base type as well;
    // a class without a binding is pushed as its nearest bound base.
    engine::RefPtr<UnboundLayout> node(UnboundLayout::create());
    lua->pushObject(node.get(), "CCObject");
    lua_setglobal(lua->getLuaState(), "node");
    lua_pushnumber(lua->getLuaState(), node->getSpace());
    lua_setglobal(lua->getLuaState(), "UnboundLayoutSpace");
    engine::RefPtr<engine::Node> plain(engine::Node::create());
    lua->pushObject(plain.get(), "CCObject");
    lua_setglobal(lua->getLuaState(), "plain");
    EXPECT_EQ(eval("result = tolua.type(node) .. ' ' .. tostring(node:getSpace() == UnboundLayoutSpace) .. ' ' .. tolua.type(plain)"),
              "LayoutNode true CCNode");
}

TEST_F(ScriptObjectType, AClassOpenedLaterIsUsedForObjectsSeenBefore) {
    // A state with the engine binding alone sees a framework node as a sprite;
    // once the framework binding opens, the same object is its own class.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    tolua_open(L);
    tolua_engine_open(L);
    engine::RefPtr<LayoutNode> node(LayoutNode::create());
    engine::script::pushRefObject(L, node.get(), node.get(), "CCObject");
    EXPECT_STREQ(tolua_typename(L, -1), "CCSprite");
    lua_pop(L, 2);
    tolua_elf_open(L);
    engine::script::pushRefObject(L, node.get(), node.get(), "CCObject");
    EXPECT_STREQ(tolua_typename(L, -1), "LayoutNode");
    lua_pop(L, 2);
    lua_close(L);
}

TEST_F(ScriptObjectType, CastToAnUnknownTypeIsAScriptErrorNamingIt) {
    std::string error = eval("tolua.cast(ElfNode:create(), 'NoSuchType')");
    EXPECT_NE(error.find("error: "), std::string::npos) << error;
    EXPECT_NE(error.find("'NoSuchType'"), std::string::npos) << error;
    EXPECT_NE(eval("tolua.cast(ElfNode:create(), nil)").find("error: "), std::string::npos);
    // Known types cast as before; nil stays nil.
    EXPECT_EQ(eval(R"(
        local n = ElfNode:create()
        local asNode = tolua.cast(n, "CCNode")
        result = table.concat({tolua.type(asNode), tostring(rawequal(asNode, n)), tostring(tolua.cast(nil, "ElfNode"))}, " "))"),
              "ElfNode true nil");
}

// tolua's cast gives the object's one script value the new class for good; to a
// class the object is not, every later call would run on the wrong layout.
TEST_F(ScriptObjectType, CastToAClassTheObjectIsNotIsAScriptErrorNamingBoth) {
    struct Case {
        const char* make;
        const char* to;
        const char* error; // empty: the cast is made
    };
    const Case cases[] = {
        {"CCSprite:create()", "CCLabelTTF", "the object's class is CCSprite, not CCLabelTTF"},
        {"CCNode:create()", "CCSprite", "the object's class is CCNode, not CCSprite"},
        // Seen first through a base class, then cast to what it is, or to a base.
        {"tolua.cast(CCSprite:create(), 'CCNode')", "CCSprite", ""},
        {"CCSprite:create()", "CCNode", ""},
        {"CCSprite:create()", "const CCSprite", ""},
        {"ElfNode:create()", "TextNode", "the object's class is ElfNode, not TextNode"},
    };
    for (const Case& c : cases) {
        std::string got = eval(std::string("local v = ") + c.make + " local w = tolua.cast(v, '" + c.to +
                               "') result = tolua.type(w) .. ' ' .. tostring(rawequal(v, w))");
        if (*c.error) {
            EXPECT_NE(got.find(c.error), std::string::npos) << c.make << " -> " << c.to << ": " << got;
            // The line of the cast is named.
            EXPECT_NE(got.find(":1:"), std::string::npos) << got;
        } else {
            EXPECT_EQ(got.find("error"), std::string::npos) << c.make << " -> " << c.to << ": " << got;
        }
    }
    // The refused cast left the value as it was: its own methods still answer.
    EXPECT_EQ(eval(R"(
        local s = CCSprite:create()
        pcall(tolua.cast, s, "CCLabelTTF")
        result = tolua.type(s) .. " " .. tostring(s:getOpacity()))"),
              "CCSprite 255");
}
