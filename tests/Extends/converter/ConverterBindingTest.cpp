/*
 * Runs short Lua scripts against the XMLFactory bindings and compares the text each script leaves
 * in its result global. The fixture removes the current script engine, runs the binding setup and
 * only then fetches the engine that eval uses, so each test starts with freshly registered
 * classes. Most checks join several answers into one string, where the position of a word tells
 * which call went wrong.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "script/ScriptFixture.h"
#include "Extends/converter/XMLFactory.h"

using namespace elf;

namespace {

// Scripts reach the factory, its document handles and the word readers.
class ConverterBinding : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        engine::ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = engine::ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
        XMLFactory::getInstance()->setZipFilePath("");
    }
    // The scale factor and the manifest switch are static state that outlives the fixture, so they
    // go back to their defaults for later tests.
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(1.0f);
        XMLFactory::setManifestToLayerOrScene(true);
        ElfTest::TearDown();
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    engine::LuaEngine* lua = nullptr;
};

} // namespace

// The second argument of createWithElement picks the form: a node set, nil or a number must each
// still give a NodeSet. An unknown name and an unreadable file both reach the script as nil.
TEST_F(ConverterBinding, DocumentsElementsAndBuildsFromScripts) {
    EXPECT_EQ(eval(R"(
        local f = XMLFactory:getInstance()
        local doc = f:createDocument("layout/plain.xml")
        local root = f:getRootElement(doc)
        local child = f:findElementByName(doc, "child")
        local again = f:findElementByName(root, "child")
        local missing = f:findElementByName(root, "nobody")
        local set = f:createWithElement(child)
        local withFallback = f:createWithElement(child, set)
        local withNil = f:createWithElement(child, nil)
        local transition = f:createWithElement(root, 18, 0.5, 0)
        result = table.concat({tolua.type(doc), tolua.type(root), tolua.type(again), tostring(missing),
                               tolua.type(set), tolua.type(withFallback), tolua.type(withNil), tolua.type(transition),
                               tolua.type(f:create("layout/plain.xml")), tostring(f:create("layout/missing.xml"))}, " "))"),
              "ElfXMLDocument ElfXMLElement ElfXMLElement nil NodeSet NodeSet NodeSet NodeSet NodeSet nil");
}

// Unknown words are not errors: "nonsense" and the lower-case "loop" both read as 2, while
// "MaxEdge" and "Reloop" read as 1. The script turns the reverse switch off again itself, as
// TearDown does not touch it.
TEST_F(ConverterBinding, SwitchesAndWordReaders) {
    EXPECT_EQ(eval(R"(
        XMLFactory:setConvertScaleFactor(0.75)
        XMLFactory:setManifestToLayerOrScene(false)
        XMLFactory:setReverseChildrenEnable(true)
        local r = {XMLFactory:getConvertScaleFactor(), tostring(XMLFactory:getManifestToLayerOrScene()),
                   tostring(XMLFactory:getReverseChildrenEnable())}
        XMLFactory:setReverseChildrenEnable(false)
        r[#r + 1] = EdgeFitTypeHelper:getEdgeFitType("MaxEdge")
        r[#r + 1] = EdgeFitTypeHelper:getEdgeFitType("nonsense")
        r[#r + 1] = LoopModeHelper:getLoopMode("Reloop")
        r[#r + 1] = LoopModeHelper:getLoopMode("loop")
        r[#r + 1] = tostring(XMLFactory:sceneToTrans(CCScene:create(), 26, 0.5, 0))
        r[#r + 1] = tostring(XMLFactory:sceneToTrans(nil, 18, 0.5, 0))
        result = table.concat(r, " "))"),
              "0.75 false true 1 2 1 2 nil nil");
}

TEST_F(ConverterBinding, WrongArgumentsRaiseTheBindingsErrors) {
    // Both forms refuse numbers; the first registered one reports.
    EXPECT_NE(eval("XMLFactory:getInstance():findElementByName(1, 2)").find("error in function 'findElementByName'."),
              std::string::npos);
    // Called with a dot, the function receives nil in the place of self.
    EXPECT_NE(eval("XMLFactory.create(nil, 'x')").find("invalid 'self' in function 'create'"), std::string::npos);
}
