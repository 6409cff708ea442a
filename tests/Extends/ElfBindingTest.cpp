/*
 * Drives the framework's node, loader and resource classes from Lua and compares what scripts see
 * with expected text. A test passes a chunk to eval, the chunk joins its findings into the global
 * named result, and that string is checked in one comparison, so the order of the values matters.
 * A chunk that raises an error yields the error text instead, which the last test relies on.
 * Locals end with their chunk, so values needed by a later eval are kept in Lua globals.
 */
#include "ScriptEval.h"
#include "ElfTestSupport.h"
#include "Extends/node/ElfScene.h"
#include "engine/script/LuaEngine.h"
#include "engine/scene/Director.h"
#include "lua/Lua_extends.h"
#include <lua.hpp>

using namespace engine;
using namespace elf;

namespace {

// Scripts build and drive framework nodes through the generated binding.
class ElfBinding : public elf_testing::ElfTest {
protected:
    // Dropping the script engine before init_lua_extends gives the test a new Lua state, so
    // globals left by an earlier test cannot affect it. The pointer is fetched after that, as one
    // taken earlier would belong to the removed engine.
    void SetUp() override {
        ElfTest::SetUp();
        ScriptEngineManager::getInstance()->removeScriptEngine();
        Lua_extends::init_lua_extends();
        lua = ScriptEngineManager::getInstance()->getScriptEngine();
        ASSERT_NE(lua, nullptr);
    }
    // The loader is shared by the whole process and resetFramework leaves its listener in place,
    // so a Lua callback set by a test has to be dropped here, before the base class cleans the
    // loader.
    void TearDown() override {
        ElfLoader::shared()->resetListener();
        ElfTest::TearDown();
    }
    std::string eval(const std::string& code) { return testing_support::evalScript(lua, code); }
    LuaEngine* lua = nullptr;
};

} // namespace

TEST_F(ElfBinding, EveryBoundNameIsThere) {
    // Names are separated by spaces inside adjacent literals that the compiler joins. A literal
    // followed by another must end with a space, or the last name of one and the first of the next
    // merge into a single unknown name.
    struct ClassNames {
        const char* cls;
        const char* names;
    };
    const ClassNames surface[] = {
        {"ElfNode",
         "new new_local delete removeFromParent removeFromParentAndCleanup create setResid getResid setContentSize "
         "getContentSize runElfAction getFreeDraw setFreeDraw getWidth getHeight setWidth setHeight setColorf setColori "
         "setDebug setDebugColorf updateColor isTouchInSize setTopChild load getFrameFromCache reload setName getName "
         "findNodeByName setBlendMode setDrawSelf addChild isInClipRange setOrder getOrder setNeedLayout setNodePaused "
         "getNodePaused pauseSchedulerAndActions resumeSchedulerAndActions setETCAlphaEnable setETCAlphaDeepEnable "
         "updateProgram onEnter onExit onEnterTransitionDidFinish onExitTransitionDidStart visit draw"},
        {"ElfScene",
         "new new_local delete create getTabNodeManage findNodeByName setName getName removeFromParent "
         "removeFromParentAndCleanup update"},
        {"ElfLayer", "new new_local delete create getName setName removeFromParent removeFromParentAndCleanup"},
        {"ElfLoader",
         "new new_local delete addNode clean optimize shared setLoadEnable getLoadEnable setListener resetListener "
         "executeListener getLoadTimePerFrame setLoadTimePerFrame update"},
        {"ElfLoaderNode",
         "new new_local delete addLoad getProgress hasCompleted setListener resetListener executeListener beforeLoad "
         "afterLoad create onEnter onExit update"},
        {"FileHelper",
         "clearSearchPath addSearchPath getBundlePath setWritablePath setWritableRelativePath getWritablePath setRedirect"},
        {"ElfResMap", "getChars put clear setDefaultPngDir getCCSpriteFrameByResid setScale getScale"},
        {"ResConverterManager", "convert put clear"},
        {"NodeHelper",
         "getChildByIndex getChildByTag setNodeTag toCCNode toCCSprite toCCScene toMapNode toListNode toButtonNode "
         "toParticleNode toLayoutNode toElfNode toTabNode toTextNode toBarNode toInputTextNode setChildVisible "
         "setChildCenter setChildAlpha setChildScale setChildRotate setChildResid setChildAnchor setChildBlendFunc "
         "setChildSize setChildText setChildColor isScreenPosInNode getPositionInScreen setPositionInScreen"},
        {"NodeSet",
         "new new_local delete put getObject getKeys getType putType getRootType setRootObject setRootObjectType "
         "getRootObject create addOtherNodeSet removeOtherNodeSet clearOtherNodeSets getCCNode getRootCCNode getCCSprite "
         "getRootCCSprite getCCScene getRootCCScene getElfAction getRootElfAction getElfScene getRootElfScene "
         "getElfLayer getRootElfLayer getElfNode getRootElfNode getButtonNode getRootButtonNode getInputTextNode "
         "getRootInputTextNode getMultiAnimateNode getRootMultiAnimateNode getRenderNode getRootRenderNode "
         "getMapContainerNode getRootMapContainerNode getListContainerNode getRootListContainerNode getAddColorNode "
         "getRootgetAddColorNode getScale9Node getRootScale9Node getElf3DLayer getRootElf3DLayer getElfGrayNode "
         "getRootElfGrayNode"},
        {"ElfGrayNode", "new new_local delete initWithTexture setShaderProgram create setGrayEnabled getGrayEnabled draw"},
        {"MusicFactory",
         "preloadBackgroundMusic playBackgroundMusic stopBackgroundMusic pauseBackgroundMusic resumeBackgroundMusic "
         "rewindBackgroundMusic willPlayBackgroundMusic isBackgroundMusicPlaying getBackgroundMusicVolume "
         "setBackgroundMusicVolume getEffectsVolume setEffectsVolume playEffect pauseEffect pauseAllEffects "
         "resumeEffect resumeAllEffects stopEffect stopAllEffects preloadEffect unloadEffect setListener "
         "resetListener getBackgroundMusic luaEnd"},
    };
    for (const auto& c : surface) {
        // Builds a chunk that collects the names which are not functions, so a failure prints
        // exactly what is missing and success is an empty string. Plain indexing also follows
        // metatables, so a method inherited from a base class counts as present. A class that does
        // not exist raises an error, whose text fails the comparison too.
        std::string code = std::string("local missing = {} for name in ('") + c.names +
                           "'):gmatch('%S+') do if type(" + c.cls +
                           "[name]) ~= 'function' then missing[#missing + 1] = name end end "
                           "result = table.concat(missing, ' ')";
        EXPECT_EQ(eval(code), "") << c.cls;
    }
}

TEST_F(ElfBinding, ScriptsBuildAndPlaceFrameworkNodes) {
    EXPECT_EQ(eval(R"(
        local parent = ElfNode:create()
        parent:setContentSize(CCSize(200, 100))
        local child = ElfNode:create()
        child:setName("child")
        parent:addChild(child, 3)
        parent:setWidth(300)
        local p = child:getPosition()
        child:setColorf(1, 0.5, 0, 0.5)
        local c = child:getColor()
        child:setResid(nil)
        result = table.concat({child:getPositionX(), child:getPositionY(), p.x, p.y, child:getZOrder(),
                               c.r, c.g, c.b, child:getOpacity(), child:getResid(),
                               tostring(parent:findNodeByName("child") == child), parent:getWidth()}, " "))"),
              "150 50 0 0 3 255 127 0 127 nil true 300");
}

// new_local hands the node to Lua's garbage collector, so clearing n and collecting destroys it.
// If getContentSize returned a reference, s would show the later 1 2 or read freed memory, which
// the new 99 by 99 node may by then have taken over.
TEST_F(ElfBinding, ContentSizeIsACopyThatOutlivesItsNode) {
    EXPECT_EQ(eval(R"(
        local n = ElfNode:new_local()
        n:setContentSize(CCSize(20, 10))
        local s = n:getContentSize()
        n:setContentSize(CCSize(1, 2))
        n = nil
        collectgarbage()
        local other = ElfNode:create()
        other:setContentSize(CCSize(99, 99))
        result = s.width .. " " .. s.height)"),
              "20 10");
}

TEST_F(ElfBinding, ScenesNodeSetsAndHelpers) {
    EXPECT_EQ(eval(R"(
        local scene = ElfScene:create()
        scene:setName("main")
        local a = ElfNode:create()
        a:setName("a")
        scene:addChild(a)
        local b = ElfNode:create()
        a:addChild(b)
        a:addChild(ElfNode:create())
        NodeHelper:setNodeTag(b, 9)
        local set = NodeSet:create()
        set:put("a", a)
        set:putType("a", "ElfNode")
        local fallback = NodeSet:create()
        fallback:put("scene", scene)
        set:addOtherNodeSet(fallback)
        set:setRootObject(scene)
        result = table.concat({scene:getName(), tostring(scene:findNodeByName("a") == a),
                               tostring(set:getElfNode("a") == a), tostring(set:getElfScene("a")),
                               tostring(set:getElfScene("scene") == scene), tostring(set:getButtonNode("a")),
                               tostring(set:getRootElfScene() == scene), tostring(set:getRootgetAddColorNode()),
                               set:getType("a"), set:getType("none") == "" and "empty" or "?", set:getKeys():count(),
                               tostring(NodeHelper:getChildByIndex(a, 1.9) ~= nil),
                               tostring(NodeHelper:getChildByIndex(a, 1.9) == NodeHelper:getChildByIndex(a, 1)),
                               tostring(NodeHelper:getChildByTag(a, 9) == b), tostring(NodeHelper:toElfNode(scene)),
                               NodeHelper:getPositionInScreen(a).x}, " "))"),
              "main true true nil true nil true nil ElfNode empty 1 true true true nil 240");
}

// With loading enabled, setResid queues the node instead of loading its picture at once, so the
// width and the progress report are read after the next step. Names without an entry have
// defaults: scale 1 from getScale, and the unchanged name from convert.
TEST_F(ElfBinding, ResourcesAndTheLoaderFromScripts) {
    ElfScene* scene = ElfScene::create();
    Director::getInstance()->runWithScene(scene);
    step();
    // Global, because the listener fills it during step and a later eval reads it.
    lua->executeString("reports = {}");
    EXPECT_EQ(eval(R"(
        ElfResMap:setScale("half_blue.png", 0.5)
        ElfResMap:put("icon_a.png", "atlas/icons.plist")
        local frame = ElfResMap:getCCSpriteFrameByResid("icon_a.png")
        local frames = CCArray:create()
        ElfResMap:getCCSpriteFrameByResid("icon_a.png", frames)
        local loader = ElfLoader:shared()
        loader:setListener(function(p) reports[#reports + 1] = p end)
        loader:setLoadEnable(true)
        local n = ElfNode:create()
        n:setResid("red.png")
        queued = n
        CCDirector:sharedDirector():getRunningScene():addChild(n)
        result = table.concat({tostring(frame ~= nil), ElfResMap:getChars("icon_a.png"), ElfResMap:getScale("half_blue.png"),
                               ElfResMap:getScale("other.png"), ResConverterManager:convert("x.png"),
                               tostring(loader:getLoadEnable()), tostring(FileHelper:getBundlePath())}, " "))"),
              "true atlas/icons.plist 0.5 1 x.png true nil");
    // This frame empties the queue. With a single node waiting, progress goes straight to 100, and
    // the node takes the picture's width of 20.
    step();
    EXPECT_EQ(eval("result = table.concat(reports, ' ') .. ' ' .. queued:getWidth()"), "100 20");
    // The loader has switched itself off once its queue ran out, though no script asked for it.
    // Clearing queued drops the script's hold on the node.
    EXPECT_EQ(eval("queued = nil result = tostring(ElfLoader:shared():getLoadEnable())"), "false");
}

// Objects come back from a NodeSet as the same node, so turning grey off through found shows
// through g. A grey node also passes as an ElfNode, but a plain ElfNode is not a grey one, hence
// the nil. Loading is disabled here, so the width of 20 is there without a step.
TEST_F(ElfBinding, GreyNodesFromScriptsAndNodeSets) {
    EXPECT_EQ(eval(R"(
        local g = ElfGrayNode:create()
        g:setResid("red.png")
        local set = NodeSet:create()
        set:put("g", g)
        set:put("n", ElfNode:create())
        local found = set:getElfGrayNode("g")
        local was = found:getGrayEnabled()
        found:setGrayEnabled(false)
        result = table.concat({tostring(was), tostring(g:getGrayEnabled()), g:getWidth(),
                               tostring(set:getElfGrayNode("n")), tostring(set:getElfNode("g") == g)}, " "))"),
              "true false 20 nil true");
}

TEST_F(ElfBinding, WrongArgumentsRaiseTheBindingsErrors) {
    // No form takes a child and three numbers; the first registered one reports.
    EXPECT_NE(eval("ElfNode:create():addChild(ElfNode:create(), 1, 2, 3)").find("error in function 'addChild'."),
              std::string::npos);
    // Called with a dot, so the nil takes the place of self; a colon call would have passed the
    // class table.
    EXPECT_NE(eval("ElfNode.setResid(nil, 'a.png')").find("invalid 'self' in function 'setResid'"), std::string::npos);
    EXPECT_NE(eval("ElfLoader:shared():setListener(5)").find("error in function 'setListener'."), std::string::npos);
}
