#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "Extends/converter/ConverterRegistry.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/BezierNode.h"
#include "Extends/node/MapNode.h"
#include "Extends/node/animate/ModifierController.h"
#include "Extends/node/animate/ModifierVectors.h"
#include "lua/Lua_extends.h"

#include <functional>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tinyxml.h>
#include <utility>

using namespace elf;

namespace {

// Elements whose class is still to land: their converter is not made yet, and
// the test prints them instead of failing. Shrink this list as they land.
const std::set<std::string> kElementsStillToCome = {};

// How each element is built: the document around it (its object is the one
// named "it", or the document's root when nothing is) and the class scripts
// see it as. Elements not listed build from <E FullName="it"/> as the class of
// their own name. A class with no binding of its own reaches scripts as its
// nearest bound base; `native` then checks the object itself.
struct Case {
    Case(std::string d, std::string c, std::function<bool(NodeSet*)> n = nullptr)
        : document(std::move(d)), cls(std::move(c)), native(std::move(n)) {}
    std::string document;
    std::string cls;
    std::function<bool(NodeSet*)> native;
};

engine::Ref* named(NodeSet* set) { return set->getObject("it"); }

bool keyFrames(NodeSet* set, int keys) {
    auto* mc = dynamic_cast<ModifierController*>(set->getRootObject());
    return mc && mc->getTracks().size() == 1 && mc->getTracks()[0]->getSize() == keys;
}
const std::map<std::string, Case> kCases = {
    {"manifest", {R"(<manifest><ElfNode/></manifest>)", "ElfLayer"}},
    {"MapContainerNode", {R"(<MapNode><MapContainerNode FullName="it"/></MapNode>)", "ElfNode",
                          [](NodeSet* set) { return dynamic_cast<MapContainerNode*>(named(set)) != nullptr; }}},
    // A list's container is a linear layout node.
    {"ListContainerNode", {R"(<ListNode Size="50,50"><ListContainerNode FullName="it"/></ListNode>)", "LinearLayoutNode"}},
    {"BezierNode", {R"(<BezierNode FullName="it"/>)", "ElfNode",
                    [](NodeSet* set) { return dynamic_cast<BezierNode*>(named(set)) != nullptr; }}},
    // A particle node needs its description.
    {"ParticleNode", {R"(<ParticleNode FullName="it" ParticlePlist="particles/fountain.plist"/>)", "ParticleNode"}},
    // The render node element builds a render texture of its size.
    {"RenderNode", {R"(<RenderNode FullName="it" Size="32,32"/>)", "ElfRenderTexture"}},
    // The text-entry element builds an edit box.
    {"InputTextNode", {R"(<InputTextNode FullName="it" Size="100,30"/>)", "ElfEditBox"}},
    {"AnimateFrameNode", {R"(<AnimateNode><AnimateFrameNode FullName="it" FrameTime="0.25"/></AnimateNode>)", "AnimateFrameNode"}},
    {"MultiAnimateNode", {R"(<MultiAnimateNode FullName="it"/>)", "MultiSimpleAnimateNode"}},
    {"ElfMotionKeyNode", {R"(<ElfMotionNode><ElfNode Name="keys"><ElfNode Name="a_Position"><ElfMotionKeyNode FullName="it" Time="0"/></ElfNode></ElfNode></ElfMotionNode>)", "ElfMotionKeyNode"}},
    {"KeyStorageNode", {R"(<KeyStorageNode FPS="10" Name="walk"/>)", "ModifierController"}},
    // Tracks and keys live in their controller, not in the node set.
    {"KeyFrameArrayNode", {R"(<KeyStorageNode FPS="10" Name="walk"><KeyFrameArrayNode Name="hero"/></KeyStorageNode>)",
                           "ModifierController", [](NodeSet* set) { return keyFrames(set, 0); }}},
    {"KeyFrameNode", {R"(<KeyStorageNode FPS="10" Name="walk"><KeyFrameArrayNode Name="hero"><KeyFrameNode FrameIndex="1"/></KeyFrameArrayNode></KeyStorageNode>)",
                      "ModifierController", [](NodeSet* set) { return keyFrames(set, 1); }}},
    // An action document's root is the framework action that runs it.
    {"CCActionData", {R"(<CCActionData mActoinClass="MoveBy" duration="1" x="1" y="2"/>)", "ElfAction"}},
    {"StencilEndNode", {R"(<ElfNode><StencilBeginNode/><StencilEndNode FullName="it"/></ElfNode>)", "StencilEndNode"}},
};

class EveryElement : public elf_testing::ElfTest {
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
    // The script class of what the element built ("" when nothing was built).
    std::string buildAndName(const std::string& element, const std::string& xml,
                             const std::function<bool(NodeSet*)>& native) {
        std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "element.xml"));
        if (!doc) return "(document does not parse)";
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (!set) return "";
        if (native && !native(set)) return "(not the element's own class)";
        lua->pushObject(set, "NodeSet");
        lua_setglobal(lua->getLuaState(), "set");
        // The node set's typed getter of the element, where there is one,
        // gives the same object.
        lua_pushstring(lua->getLuaState(), element.c_str());
        lua_setglobal(lua->getLuaState(), "element");
        return testing_support::evalScript(lua, R"lua(
            local o = set:getObject("it") or set:getRootObject()
            local getter = set:getObject("it") and NodeSet["get" .. element]
            if getter and not rawequal(getter(set, "it"), o) then
                result = "(get" .. element .. " gives " .. tostring(getter(set, "it")) .. ")"
                return
            end
            result = o and tolua.type(o) or "")lua");
    }
    engine::LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(EveryElement, EachRegistryNameBuildsItsClass) {
    const auto& entries = ConverterRegistry::entries();
    EXPECT_EQ(entries.size(), 67u);
    std::string missing;
    std::set<std::string> names;
    for (const ConverterEntry& e : entries) {
        std::string name = e.name;
        names.insert(name);
        auto it = kCases.find(name);
        std::string xml = it != kCases.end() ? it->second.document : "<" + name + " FullName=\"it\"/>";
        std::string expected = it != kCases.end() ? it->second.cls : name;
        if (kElementsStillToCome.count(name)) {
            if (e.make) {
                std::cout << "[ to come  ] " << name << " has its converter now; take it off the list\n";
            } else {
                std::cout << "[ to come  ] " << name << ": no converter yet\n";
            }
            continue;
        }
        if (!e.make) {
            missing += "  " + name + ": the registry has no converter\n";
            continue;
        }
        std::string got = buildAndName(name, xml, it != kCases.end() ? it->second.native : nullptr);
        if (got != expected) missing += "  " + name + ": built '" + got + "', not " + expected + "\n";
    }
    EXPECT_EQ(missing, "") << "elements that do not build their class:\n" << missing;
    for (const std::string& name : kElementsStillToCome) EXPECT_TRUE(names.count(name)) << name;
}
