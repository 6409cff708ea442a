/*
 * Checks the nodes that tint, flash, shake or add colour to a picture, by pixels read from a 64 x
 * 64 frame and by the state the nodes report. The fixture runs an empty scene, to which a test
 * adds its node before stepping frames. The multi-animation test calls update() itself instead, so
 * time moves there only by the amounts it passes. Tests of layout elements go through build(),
 * which keeps the parsed document and the root object alive for the rest of the test.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/action/AddColorAction.h"
#include "Extends/action/ElfAnimateAction.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/AddColorNode.h"
#include "Extends/node/BlinkNode.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/animate/MultiAnimateNode.h"
#include "app/SystemHelper.h"
#include "engine/actions/ActionManager.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

#include <tinyxml.h>
#include <cmath>
#include <memory>

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

class EffectNodeTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        useFrame(64, 64);
        scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // Returns null when the text does not parse or no set comes out of it. The member keep retains
    // the root object, but the set itself is not retained here, so callers that go on using it
    // take their own reference. A second call replaces the document and, if it succeeds, the kept
    // root.
    NodeSet* build(const std::string& xml) {
        doc.reset(XMLDocumentReader::parse(xml.data(), xml.size(), "effects.xml"));
        if (!doc) return nullptr;
        NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        if (set) keep = set->getRootObject();
        return set;
    }
    ElfScene* scene = nullptr;
    std::unique_ptr<TiXmlDocument> doc;
    RefPtr<Ref> keep;
};

// ring.png: 20 x 20, transparent inside (5..14), green around. At the frame's
// centre its middle is at (32, 32) and the green band at (24, 24).
const char* const kCommon = R"( Visible="true" Scale="1,1" BlendSrc="770" BlendDst="771" AnchorPosition="0.5,0.5")";

} // namespace

// Over an opaque frame the picture's opaque texels become the tint colour (a
// solid silhouette) and its transparent ones leave the frame as it was. The
// node's own blend function comes back after the three passes.
TEST_F(EffectNodeTest, BlinkTintsThroughDestinationAlphaAndRestoresItsBlend) {
    BlinkNode* n = BlinkNode::create();
    n->setResid("ring.png");
    scene->addChild(n);
    EXPECT_EQ(n->getBlinkType(), int(BlinkNode::Normal));
    step();
    EXPECT_EQ(pixelAt(32, 32), rgba(0, 0, 0));
    // The 20 x 20 picture is centred on 32 and starts at 22, so pixel 24 is texel 2, inside the
    // 5-texel band, and pixel 32 is texel 10, in the transparent middle.
    EXPECT_EQ(pixelAt(24, 24), rgba(0, 255, 0));

    n->setBlinkType(BlinkNode::Blink);
    n->setBlinkColor(Color4F(1, 0, 0, 1));
    step();
    EXPECT_EQ(pixelAt(32, 32), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(24, 24), rgba(255, 0, 0));
    EXPECT_EQ(n->getBlendFunc().src, unsigned(GL_SRC_ALPHA));
    EXPECT_EQ(n->getBlendFunc().dst, unsigned(GL_ONE_MINUS_SRC_ALPHA));
    Color4F c = n->getBlinkColor();
    c.g = 1; // a copy
    EXPECT_EQ(c.g, 1);
    EXPECT_EQ(n->getBlinkColor().g, 0);

    n->setBlinkType(7); // anything but Blink draws plainly
    step();
    EXPECT_EQ(pixelAt(24, 24), rgba(0, 255, 0));
}

TEST_F(EffectNodeTest, BlinkElementTintsOnlyForExactlyBlink) {
    const std::string xml = std::string("<manifest><BlinkNode FullName=\"a\" Resid=\"ring.png\" BlinkType=\"Blink\" "
                                        "BlinkColor=\"0,0,1,1\"") + kCommon +
                            "/><BlinkNode FullName=\"b\" BlinkType=\"blink\"" + kCommon +
                            "/><BlinkNode FullName=\"c\"" + kCommon + "/></manifest>";
    NodeSet* set = build(xml);
    ASSERT_NE(set, nullptr);
    RefPtr<NodeSet> hold(set);
    auto* a = dynamic_cast<BlinkNode*>(set->getElfNode("a"));
    auto* b = dynamic_cast<BlinkNode*>(set->getElfNode("b"));
    auto* c = dynamic_cast<BlinkNode*>(set->getElfNode("c"));
    ASSERT_TRUE(a && b && c);
    // Plain drawing is the opposite of tinting. Only the element spelled exactly "Blink" turns it
    // off; the lowercase word and the absent attribute both leave the node drawing plainly.
    EXPECT_FALSE(a->getPlainDraw());
    EXPECT_EQ(a->getBlinkColor().b, 1);
    EXPECT_EQ(a->getBlinkColor().r, 0);
    EXPECT_TRUE(b->getPlainDraw());
    EXPECT_TRUE(c->getPlainDraw());
    // All three nodes sit under the same root, so the other two are taken out to leave only the
    // tinted one in the frame.
    b->removeFromParent();
    c->removeFromParent();
    scene->addChild(static_cast<Node*>(set->getRootObject()));
    step();
    EXPECT_EQ(pixelAt(24, 24), rgba(0, 0, 255));
}

// The node steps blink, shake and its current animation itself; a blink
// fades linearly, a zero duration gives no 0/0 tint, a zero shake interval
// jumps every frame instead of spinning, and the shake leaves no offset behind.
TEST_F(EffectNodeTest, MultiAnimateNodeBlinksShakesAndAnimatesOnItsOwn) {
    MultiAnimateNode* n = MultiAnimateNode::create();
    scene->addChild(n);
    n->setPosition(Point(5, 5));
    n->setBlink(1, 0, 0, 0.8f, 1.0f);
    // The first update shows the full 0.8 however long it is, and its time counts from the next
    // one on: 0.8 x (1 - 0.25) = 0.6. After 0.6 more the sum is 1.1, past the 1.0 duration, and
    // the following update returns the node to plain drawing.
    n->update(0.25f);
    EXPECT_FALSE(n->getPlainDraw());
    EXPECT_FLOAT_EQ(n->getBlinkColor().a, 0.8f);
    n->update(0.25f);
    EXPECT_NEAR(n->getBlinkColor().a, 0.6f, 1e-5);
    n->update(0.6f);
    n->update(0.1f);
    EXPECT_TRUE(n->getPlainDraw());

    n->setBlink(1, 1, 1, 0.5f, 0);
    n->update(0.1f);
    EXPECT_FLOAT_EQ(n->getBlinkColor().a, 0.5f);
    EXPECT_FALSE(std::isnan(n->getBlinkColor().a));

    // A fixed seed makes the random offsets the same on every run. A strength of 10 spreads them
    // over -5 to 5, which is the bound checked below.
    SystemHelper::initRandom(3);
    n->setShake(10, 0, 0.05f);
    n->update(0.016f);
    const Point moved = n->getShakeOffset();
    EXPECT_LE(std::fabs(moved.x), 5.0f);
    // The offset is added to the place the node was given, so getPosition() includes it while the
    // shake lasts.
    EXPECT_NEAR(n->getPosition().x, 5 + moved.x, 1e-4);
    // With the first update this makes 6 x 0.016 = 0.096, beyond the duration of 0.05, so the
    // offset must be zero and the node back at (5, 5).
    for (int i = 0; i < 5; ++i) n->update(0.016f);
    EXPECT_EQ(n->getShakeOffset().x, 0);
    EXPECT_FLOAT_EQ(n->getPosition().x, 5);
    EXPECT_FLOAT_EQ(n->getPosition().y, 5);

    // The images named between beginCheck() and endCheck() become the frames of one animation,
    // filed under status 2 at 0.5 seconds a frame. Nothing plays until that status is set.
    n->beginCheck();
    n->checkResid("red.png");
    n->checkResid("tile.png");
    n->endCheck(2, 0.5f);
    EXPECT_EQ(n->getCurrentAnimation(), nullptr);
    n->setStatus(2);
    ASSERT_NE(n->getCurrentAnimation(), nullptr);
    // The duration does not follow from the frames, which would give 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(n->getCurrentAnimation()->getDuration(), 10000.0f);
    // The node advances the animation from its own update(). If the action manager ran it as well,
    // each frame would move it twice.
    EXPECT_EQ(Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(n), 0u);
    n->update(0.1f);
    EXPECT_STREQ(n->getResid(), "red.png");
    // The animation has now had 0.1 + 0.5 = 0.6 seconds, past the 0.5 of the first image, so the
    // second one shows.
    n->update(0.5f);
    EXPECT_STREQ(n->getResid(), "tile.png");
    // A status with no animation filed under it clears the current one but leaves the last image
    // in place.
    n->setStatus(9);
    EXPECT_EQ(n->getCurrentAnimation(), nullptr);
    n->update(0.5f);
    EXPECT_STREQ(n->getResid(), "tile.png");
}

// The additive program survives the base initialiser, program setters and
// image changes; every texel gains the colour, transparent ones included.
TEST_F(EffectNodeTest, AddColorAddsToEveryTexelAndKeepsItsProgram) {
    AddColorNode* n = AddColorNode::create();
    ASSERT_NE(n->getShaderProgram(), nullptr);
    ShaderProgram* own = n->getShaderProgram();
    EXPECT_NE(own, ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    // OpenGL gives -1 for a uniform the linked program does not have, so any other value shows
    // that the colour can reach the shader.
    EXPECT_NE(n->getAddColorLocation(), -1);
    n->setResid("ring.png");
    n->setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    EXPECT_EQ(n->getShaderProgram(), own);
    // With GL_ONE the source is not multiplied by its alpha. The transparent middle has alpha 0
    // and would lose the added colour under GL_SRC_ALPHA; here 0.2 x 255 = 51 arrives in full.
    n->setBlendMode(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    n->setAddColor(0.2f, 0, 0, 0);
    scene->addChild(n);
    step();
    EXPECT_EQ(pixelAt(24, 24), rgba(51, 255, 0));
    EXPECT_EQ(pixelAt(32, 32), rgba(51, 0, 0)) << "a transparent texel gains it too";

    // The action replaces the colour set before instead of adding to it: red falls from 51 to 0.
    n->runAction(AddColorAction::create(0, 0, 255, 0));
    step(2);
    EXPECT_EQ(pixelAt(32, 32), rgba(0, 0, 255));
}

TEST_F(EffectNodeTest, AddColorElementReadsItsColourFirst) {
    const std::string xml = std::string("<manifest><AddColorNode FullName=\"a\" Resid=\"red.png\" AddColor=\"0,0.2,0,0\"") +
                            kCommon + "/></manifest>";
    NodeSet* set = build(xml);
    ASSERT_NE(set, nullptr);
    RefPtr<NodeSet> hold(set);
    AddColorNode* n = set->getAddColorNode("a");
    ASSERT_NE(n, nullptr);
    // The components are in the order red, green, blue, alpha, so index 1 is the green 0.2 that
    // shows as 51 on the red picture.
    EXPECT_FLOAT_EQ(n->getAddColor()[1], 0.2f);
    scene->addChild(static_cast<Node*>(set->getRootObject()));
    step();
    EXPECT_EQ(pixelAt(32, 32), rgba(255, 51, 0));
}

TEST_F(EffectNodeTest, ScriptsDriveTheEffectNodes) {
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    ASSERT_NE(lua, nullptr);
    // Blink and Normal are script globals worth 0 and 1. The blinking MultiAnimateNode still
    // reports Normal at the end because setBlink() only records the request; the type changes in
    // update(), which has not run.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local b = BlinkNode:create()
        b:setBlinkType(Blink)
        b:setBlinkColor(ccc4f(0.5, 0.25, 1, 1))
        local c = b:getBlinkColor()
        local m = MultiAnimateNode:create()
        m:setBlink(1, 0, 0, 1, 0.5)
        m:setShake(4, 0.1, 0.5)
        m:beginCheck()
        m:checkResid("red.png")
        m:endCheck(1, 0.1)
        m:setStatus(1)
        local a = AddColorNode:create()
        a:setAddColor(0.1, 0.2, 0.3, 0)
        a:updateAddColorToShader()
        result = b:getBlinkType() .. " " .. c.g .. " " .. Normal .. " " .. tostring(m:getBlinkType() == Normal))"),
              "0 0.25 1 true");
    ScriptEngineManager::getInstance()->removeScriptEngine();
}
