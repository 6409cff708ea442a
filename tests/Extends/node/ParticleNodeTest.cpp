/*
 * Checks a particle system used as a framework node: its position counts from the parent's centre,
 * it advances once a frame, and a missing file leads to a log line instead of an assertion. Nodes
 * come from create(), from XML and from Lua. SetUp starts an empty scene, which the cases that
 * need frames add their node to, and sets the XML length scale to 1.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/particle/ParticleNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

#include <tinyxml.h>
#include <memory>

using namespace engine;
using namespace elf;

namespace {

class ParticleNodeTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(64, 64);
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
        // The factor is static and outlives the fixture, so it is saved here and TearDown puts it
        // back for later tests.
        savedScale = XMLFactory::getConvertScaleFactor();
        XMLFactory::setConvertScaleFactor(1.0f);
    }
    void TearDown() override {
        XMLFactory::setConvertScaleFactor(savedScale);
        ElfTest::TearDown();
    }
    ElfScene* scene = nullptr;
    float savedScale = 1.0f;
};

// The qualified call bypasses ParticleNode's own getPosition and reads the position the engine
// holds, counted from the parent's lower left corner.
Point enginePosition(ParticleNode* p) { return p->Node::getPosition(); }

} // namespace

TEST_F(ParticleNodeTest, FrameworkPositionFollowsTheParentsSize) {
    ElfNode* parent = ElfNode::create();
    parent->setContentSize(Size(200, 100));
    ParticleNode* p = ParticleNode::create("particles/fountain.plist", "image/red.png");
    ASSERT_NE(p, nullptr);
    p->setPosition(Point(10, 0));
    EXPECT_EQ(enginePosition(p).x, 10) << "no parent yet";
    parent->addChild(p);
    // Half the parent's size is added: 200 / 2 + 10 = 110 across and 100 / 2 + 0 = 50 up.
    EXPECT_EQ(enginePosition(p).x, 110);
    EXPECT_EQ(enginePosition(p).y, 50);
    EXPECT_EQ(p->getPosition().x, 10);
    parent->setContentSize(Size(400, 100));
    // Resizing the parent moves the engine position to 400 / 2 + 10 without another setPosition
    // call.
    EXPECT_EQ(enginePosition(p).x, 210);
    EXPECT_NE(p->getTexture(), nullptr);
    EXPECT_FALSE(p->isOpacityModifyRGB());
}

// Under a framework scene both the walk and the scheduler call update: the
// node takes one step a frame, so 50 particles living 3 s come at 50/3 a second.
TEST_F(ParticleNodeTest, OneStepAFrameUnderAFrameworkScene) {
    ParticleNode* p = ParticleNode::create("particles/fountain.plist", "image/red.png");
    ASSERT_NE(p, nullptr);
    scene->addChild(p);
    step(60);
    // Sixty frames make about one second, or 16.7 particles; two steps a frame would give around
    // 33.
    EXPECT_GE(p->getParticleCount(), 15u);
    EXPECT_LE(p->getParticleCount(), 18u);
}

TEST_F(ParticleNodeTest, MissingFilesAreLogLinesNotAssertions) {
    testing_support::LogCapture log;
    EXPECT_EQ(ParticleNode::create("particles/none.plist", "image/red.png"), nullptr);
    EXPECT_EQ(ParticleNode::create(nullptr, nullptr), nullptr);
    // One line for the missing name and one for the null name.
    EXPECT_EQ(log.count("Particles: file not found"), 2);
    // Here the plist exists and just the picture is missing, so a node is still made, without a
    // texture.
    ParticleNode* bare = ParticleNode::create("particles/fountain.plist", "image/none.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_TRUE(log.contains(ParticleSystem::kTextureLoadError));
    EXPECT_FALSE(log.contains("Assert failed"));
    scene->addChild(bare);
    step(3); // drawn without a picture: nothing, and no crash
}

TEST_F(ParticleNodeTest, ElementEmitsFromItsOwnPlace) {
    // The element "gone" names a plist that does not exist, and "after" follows it to show that a
    // failed element does not stop its siblings from being built.
    const std::string xml = R"(<manifest><ElfNode FullName="box" Size="40,20" Visible="true" Scale="1,1"
        AnchorPosition="0.5,0.5"><ParticleNode FullName="fx" ParticlePlist="particles/fountain.plist"
        ParticleResid="image/red.png" Position="5,0" Visible="true" Scale="1,1" AnchorPosition="0.5,0.5"/>
        <ParticleNode FullName="gone" ParticlePlist="missing.plist"/><ElfNode FullName="after"/></ElfNode></manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "fx.xml"));
    testing_support::LogCapture log;
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<NodeSet> hold(set);
    ParticleNode* p = set->getParticleNode("fx");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(NodeHelper::toParticleNode(p), p);
    EXPECT_EQ(NodeHelper::toParticleNode(set->getElfNode("box")), nullptr);
    EXPECT_EQ(p->getPosVar().x, 0);
    EXPECT_FALSE(p->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(p->getPosition().x, 5);
    // The box is 40 wide, so 20 + 5 = 25.
    EXPECT_EQ(enginePosition(p).x, 25);
    EXPECT_EQ(set->getParticleNode("gone"), nullptr);
    EXPECT_NE(set->getElfNode("after"), nullptr);
    EXPECT_TRUE(log.contains("Particles: file not found"));
}

TEST_F(ParticleNodeTest, ScriptsMakeAndMoveParticles) {
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    ASSERT_NE(lua, nullptr);
    // The script hands back its answer in the global result. The second runElfAction replaces the
    // first, so one action is running and not two, and a failed create reaches Lua as nil.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local p = ParticleNode:create("particles/fountain.plist", "image/red.png")
        p:runElfAction(CCMoveBy:create(1, ccp(10, 0)))
        p:runElfAction(CCMoveBy:create(1, ccp(0, 10)))
        local none = ParticleNode:create("nothing.plist", "image/red.png")
        result = tostring(NodeHelper:toParticleNode(p) == p) .. " " .. tostring(none) .. " " ..
                 CCDirector:sharedDirector():getActionManager():numberOfRunningActionsInTarget(p))"),
              "true nil 1");
    // The engine manager is shared, so the engine is removed again before other tests run.
    ScriptEngineManager::getInstance()->removeScriptEngine();
}
