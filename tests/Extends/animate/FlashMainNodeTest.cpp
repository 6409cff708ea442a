/*
 * Tests FlashMainNode, a player that holds named ModifierControllers and moves its child nodes
 * with them. Players come either from the document kPlayer through XMLFactory or from code with
 * animation(), and are then driven with update, by the running scene or by a Lua script.
 * Controllers must be added and scanf called before tracks have targets; play and splay then make
 * an animation current at once or set it as next behind a fade. Further tests cover batch drawing,
 * shader parameters and the script binding.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "ScriptEval.h"
#include "Extends/batch/BatchDrawer.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/animate/FlashMainNode.h"
#include "Extends/node/animate/KeyFrames.h"
#include "Extends/node/animate/ModifierController.h"
#include "Extends/node/animate/ModifierVectors.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/script/LuaEngine.h"
#include "lua/Lua_extends.h"

#include <tinyxml.h>
#include <cmath>
#include <memory>
#include <string>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

// Two nodes and two animations of ten frames at 20 fps: "walk" moves a along x
// (b stands at 0,50); "jump" moves a up from 300,300 and keeps b hidden.
const char* const kPlayer = R"(<FlashMainNode FullName="flash" Name="flash" TransitionMills="300" AnimateName="walk">
  <ElfNode FullName="a" Name="a"/>
  <ElfNode FullName="b" Name="b"/>
  <KeyStorageNode Name="walk" FPS="20" MaxF="10" SpeedRate="1">
    <KeyFrameArrayNode Name="a">
      <KeyFrameNode FrameIndex="1" Position="0,0" Scale="1,1" Color="1,1,1,1" Visible="true"/>
      <KeyFrameNode FrameIndex="11" Position="100,0" Scale="1,1" Color="1,1,1,1" Visible="true"/>
    </KeyFrameArrayNode>
    <KeyFrameArrayNode Name="b">
      <KeyFrameNode FrameIndex="1" Position="0,50" Scale="1,1" Color="1,1,1,1" Visible="true"/>
      <KeyFrameNode FrameIndex="11" Position="0,50" Scale="1,1" Color="1,1,1,1" Visible="true"/>
    </KeyFrameArrayNode>
  </KeyStorageNode>
  <KeyStorageNode Name="jump" FPS="20" MaxF="10" SpeedRate="1">
    <KeyFrameArrayNode Name="a">
      <KeyFrameNode FrameIndex="1" Position="300,300" Scale="1,1" Color="1,1,1,1" Visible="true"/>
      <KeyFrameNode FrameIndex="11" Position="300,400" Scale="1,1" Color="1,1,1,1" Visible="true"/>
    </KeyFrameArrayNode>
    <KeyFrameArrayNode Name="b">
      <KeyFrameNode FrameIndex="1" Position="9,9" Scale="1,1" Color="1,1,1,1"/>
      <KeyFrameNode FrameIndex="11" Position="9,9" Scale="1,1" Color="1,1,1,1"/>
    </KeyFrameArrayNode>
  </KeyStorageNode>
</FlashMainNode>)";

// A 60 Hz frame of 16.67 ms. The expected values count it as 17 ms while an animation runs and as
// 16 ms during a fade, so the two kinds of step can't be mixed in one sum.
const float kFrame = 1.0f / 60;

// Keeps the NodeSet of the last document built, and with it the nodes that build() and node() hand
// out. Those pointers are borrowed: another build() replaces the set.
class FlashMainNodeTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        // The pixel checks below rely on this size: a node at the origin appears at 32, 32.
        useFrame(64, 64);
    }
    void TearDown() override {
        // The nodes are let go before the base class takes down the engine they belong to.
        set = nullptr;
        ElfTest::TearDown();
    }
    // Gives null if the document can't be parsed or holds no player named "flash", so callers
    // check the result first. The parsed document is dropped on return; only the nodes made from
    // it remain.
    FlashMainNode* build(const std::string& xml = kPlayer) {
        std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "flash.xml"));
        if (!doc) return nullptr;
        set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
        return set ? set->getFlashMainNode("flash") : nullptr;
    }
    ElfNode* node(const char* name) { return set->getElfNode(name); }
    // Calls update directly instead of stepping a scene, so exactly the given number of frames
    // reaches the player.
    static void run(FlashMainNode* f, int frames) {
        for (int i = 0; i < frames; ++i) f->update(kFrame);
    }
    RefPtr<NodeSet> set;
};

// One track a node, keys at frames 0 and 10 from `from` to `to`.
ModifierController* animation(const char* name, const char* target, Point from, Point to) {
    // At 50 ms a frame the ten frames last 500 ms. The tracks stay without a target until the
    // player's scanf looks up their names.
    ModifierController* c = ModifierController::create();
    c->setName(name);
    c->setMaxF(10);
    FullPropertyModifierVector* track = FullPropertyModifierVector::create();
    track->setName(target);
    for (int i = 0; i < 2; ++i) {
        FullPropertyKeyFrame* k = FullPropertyKeyFrame::create();
        k->frame = i * 10;
        k->x = i ? to.x : from.x;
        k->y = i ? to.y : from.y;
        // A new key has alpha 0 and is hidden, so a pose that should be seen has to set these
        // fields.
        k->scaleX = k->scaleY = k->a = 1;
        k->visible = true;
        track->addKey(k);
    }
    c->addFullPropertyModifierVector(track);
    return c;
}

} // namespace

// Descendants in pre-order without the player; a child that is not a
// framework node hides its subtree. Tracks bind to the first node of their
// name in that order.
TEST_F(FlashMainNodeTest, ScanfBindsTracksToDescendantsInPreOrder) {
    // Two nodes are named "a", one nested in group and one added last as a direct child. Being
    // nearer to the player doesn't count: the nested one comes first in pre-order.
    FlashMainNode* f = FlashMainNode::create();
    ElfNode* group = ElfNode::create();
    ElfNode* deep = ElfNode::create();
    deep->setName("a");
    ElfNode* shallow = ElfNode::create();
    shallow->setName("a");
    // A plain Node with an ElfNode below it; neither may turn up in the list.
    Node* plain = Node::create();
    plain->addChild(ElfNode::create());
    group->addChild(deep);
    f->addChild(group);
    f->addChild(plain);
    f->addChild(shallow);
    std::vector<ElfNode*> nodes;
    FlashMainNode::getAllNodes(f, &nodes);
    EXPECT_EQ(nodes, (std::vector<ElfNode*>{group, deep, shallow}));

    ASSERT_TRUE(f->addModifierController("one", animation("one", "a", Point(0, 0), Point(10, 0))));
    // Names are resolved here against the children present now, so scanf comes after the nodes and
    // controllers have been added.
    f->scanf();
    EXPECT_EQ(f->getModifierControllerByName("one")->getTracks()[0]->getTarget(), deep);
    EXPECT_EQ(f->getTransitionController(), nullptr) << "no fade length, no fade controller";
    f->play("one");
    EXPECT_EQ(f->getCurrModifierController(), f->getModifierControllerByName("one"));
    EXPECT_EQ(f->getTransitionController(), nullptr) << "instant switches never make one";
}

// The document's animations are stored under their names, bound, and
// AnimateName plays; the fade controller has one two-key track per node and
// 300 ms at 20 fps make six frames.
TEST_F(FlashMainNodeTest, DocumentsBuildBindAndPlay) {
    FlashMainNode* f = build();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTransitionMills(), 300);
    ASSERT_EQ(f->getAnimations().size(), 2u);
    ModifierController* walk = f->getModifierControllerByName("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getTracks()[0]->getTarget(), node("a"));
    EXPECT_EQ(walk->getTracks()[1]->getTarget(), node("b"));
    // Although the document sets a fade length, the first animation is current at once instead of
    // fading in.
    EXPECT_EQ(f->getCurrModifierController(), walk);
    ModifierController* fade = f->getTransitionController();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFPS(), 20);
    // STAY lets the fade rest on its end pose rather than start over.
    EXPECT_EQ(fade->getLoopMode(), STAY);
    EXPECT_EQ(fade->getMaxF(), 6);
    ASSERT_EQ(fade->getTracks().size(), 2u);
    EXPECT_EQ(fade->getTracks()[1]->getTarget(), node("b"));
    // The two keys are the pose to leave and the pose to reach.
    EXPECT_EQ(fade->getTracks()[1]->getSize(), 2);
    EXPECT_EQ(set->getRootFlashMainNode(), f);
}

// From the pose on screen into jump's first pose, linearly, 16 ms a frame,
// ending on the frame that reaches 300 ms; b, hidden throughout jump, fades out
// where it stands. Jump then runs from its own start.
TEST_F(FlashMainNodeTest, CrossFadeRunsFrameByFrameIntoTheNextFirstPose) {
    FlashMainNode* f = build();
    ASSERT_NE(f, nullptr);
    ElfNode* a = node("a");
    ElfNode* b = node("b");
    run(f, 15); // walk: 15 x 17 ms = 255 ms, frame 5.1
    EXPECT_NEAR(a->getPositionX(), 51, 1e-3);

    f->play("jump");
    // During a fade there is no current animation; the target waits as next until the fade is
    // over.
    ModifierController* jump = f->getModifierControllerByName("jump");
    EXPECT_EQ(f->getCurrModifierController(), nullptr);
    EXPECT_EQ(f->getNextModifierController(), jump);
    EXPECT_NEAR(a->getPositionX(), 51, 1e-3) << "the pose on screen until the first step";
    EXPECT_NEAR(a->getPositionY(), 0, 1e-3);
    // Eighteen steps make 288 ms, the last multiple of 16 below the 300 ms of the fade.
    for (int k = 1; k <= 18; ++k) {
        f->update(kFrame);
        // At k = 9, for example, 144 ms gives t = 0.48: x is 51 + 249 * 0.48 = 170.52, y is 144,
        // and the opacity of b is about 133.
        const float t = 16.0f * k / 300.0f;
        SCOPED_TRACE(k);
        EXPECT_EQ(f->getTransitionElapsed(), 16 * k);
        EXPECT_NEAR(a->getPositionX(), 51 + 249 * t, 1e-2);
        EXPECT_NEAR(a->getPositionY(), 300 * t, 1e-2);
        // Jump has b at 9, 9, but b is hidden there, so its position is ignored and it stays at y
        // = 50.
        EXPECT_NEAR(b->getPositionY(), 50, 1e-3);
        EXPECT_NEAR(b->getOpacity(), 255 * (1 - t), 1.0);
        // b must stay visible until the fade ends, or its falling opacity would not be seen.
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(f->getCurrModifierController(), nullptr);
    }
    f->update(kFrame); // 304 ms: the end pose, and jump is current
    EXPECT_NEAR(a->getPositionX(), 300, 1e-3);
    EXPECT_NEAR(a->getPositionY(), 300, 1e-3);
    EXPECT_EQ(b->getOpacity(), 0);
    EXPECT_EQ(f->getCurrModifierController(), jump);
    EXPECT_EQ(f->getNextModifierController(), nullptr);
    // 17 ms is 0.34 of a frame and y rises by 10 a frame, hence 303.4. The 4 ms by which the fade
    // ran over are not carried into jump.
    f->update(kFrame); // jump's own first 17 ms
    EXPECT_NEAR(a->getPositionY(), 303.4f, 1e-2);
}

// splay plays a frame range a number of times, looping only for more than one
// loop; a fade takes its target at the range the animation had before.
TEST_F(FlashMainNodeTest, SplayRangesLoopsAndTheFadeTarget) {
    FlashMainNode* f = build();
    ASSERT_NE(f, nullptr);
    ModifierController* walk = f->getModifierControllerByName("walk");
    ModifierController* jump = f->getModifierControllerByName("jump");
    run(f, 3);
    // The range is stored at once, but the animation starts after the fade.
    f->splay("jump", 5, 10, 1);
    EXPECT_EQ(jump->getStartFrame(), 5);
    EXPECT_EQ(jump->getEndFrame(), 10);
    // 19 steps of 16 ms are 304 ms, just enough to finish the fade of 300 ms.
    run(f, 19);
    ASSERT_EQ(f->getCurrModifierController(), jump);
    EXPECT_NEAR(node("a")->getPositionY(), 300, 1e-3) << "frame 0 of the old range";
    // Frame 5 is y = 350, and 17 ms add 3.4.
    f->update(kFrame);
    EXPECT_NEAR(node("a")->getPositionY(), 353.4f, 1e-2) << "then the new range from frame 5";

    f->setTransitionMills(0);
    // Given a mode other than LOOP first, so the cases below can show that one loop or zero loops
    // leave the mode alone, while three loops set LOOP.
    jump->setLoopMode(RELOOP);
    struct Case {
        const char* name;
        int start, end, loops;
        LoopMode mode;
    } cases[] = {{"walk", 2, 4, 3, LOOP}, {"jump", 1, 3, 1, RELOOP}, {"jump", 0, 6, 0, RELOOP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " loops " + std::to_string(c.loops));
        f->splay(c.name, c.start, c.end, c.loops);
        ModifierController* m = f->getModifierControllerByName(c.name);
        EXPECT_EQ(f->getCurrModifierController(), m) << "instant without a fade length";
        EXPECT_EQ(m->getStartFrame(), c.start);
        EXPECT_EQ(m->getEndFrame(), c.end);
        EXPECT_EQ(m->getLoops(), c.loops);
        EXPECT_EQ(m->getLoopMode(), c.mode);
        EXPECT_EQ(m->getProgress(), 0);
    }
    // Walk was last given frames 2 to 4: two frames of 50 ms make a period of 100 ms, and three
    // loops make a life of 300 ms.
    EXPECT_EQ(walk->getPeriod(), 100);
    EXPECT_EQ(walk->getLife(), 300);
}

// Where a plain reading of the player would touch missing or dangling
// controllers, or lose what nodes keep, it stays sound.
TEST_F(FlashMainNodeTest, FaultsLeaveThePlayerSound) {
    // Captures the log for the whole test, so a message from an earlier block is still found later
    // on.
    LogCapture log;
    {
        SCOPED_TRACE("a missing name while a fade is possible: idle, no fade");
        // A separate player in its own scope; the blocks after it share the one made below and
        // build on the state the previous block leaves.
        FlashMainNode* f = build();
        run(f, 4);
        const float x = node("a")->getPositionX();
        f->play("nope");
        EXPECT_EQ(f->getCurrModifierController(), nullptr);
        EXPECT_EQ(f->getNextModifierController(), nullptr);
        // The updates after the failed play must leave the node where the old animation put it.
        run(f, 5);
        EXPECT_FLOAT_EQ(node("a")->getPositionX(), x);
        EXPECT_TRUE(log.contains("no animation named \"nope\""));
    }
    RefPtr<FlashMainNode> f(FlashMainNode::create());
    ElfNode* a = ElfNode::create();
    a->setName("a");
    // The node's user data belongs to its user. The pointer is compared after a fade to show that
    // the player didn't borrow that slot for its own notes.
    int kept = 7;
    a->setUserData(&kept);
    f->addChild(a);
    ASSERT_TRUE(f->addModifierController("one", animation("one", "a", Point(0, 0), Point(10, 0))));
    ASSERT_TRUE(f->addModifierController("two", animation("two", "a", Point(100, 100), Point(200, 100))));
    f->scanf();
    {
        SCOPED_TRACE("a fade length set after scanf makes the fade controller on the first fade");
        // scanf ran while the fade length was 0, so no fade controller exists yet and the change
        // to "two" has to make it.
        f->setTransitionMills(100);
        f->play("one");
        run(f, 2);
        f->play("two");
        ASSERT_NE(f->getTransitionController(), nullptr);
        EXPECT_EQ(f->getTransitionController()->getTracks().size(), 1u);
        EXPECT_EQ(f->getNextModifierController(), f->getModifierControllerByName("two"));
        // Six steps are 96 ms, just short of the 100 ms fade.
        run(f, 6);
        EXPECT_EQ(f->getNextModifierController(), f->getModifierControllerByName("two"));
        run(f, 1); // 112 ms
        EXPECT_EQ(f->getCurrModifierController(), f->getModifierControllerByName("two"));
        EXPECT_EQ(a->getUserData(), &kept) << "the fade keeps nothing in the nodes";
    }
    {
        SCOPED_TRACE("a fade under 50 ms has no frame: the end pose, ending on time");
        f->setTransitionMills(40);
        f->play("one");
        // 40 ms at 20 fps is 0.8 of a frame, which is cut to 0.
        EXPECT_EQ(f->getTransitionController()->getMaxF(), 0);
        // After 16 and 32 ms the fade is still running, yet the node already stands at the first
        // pose of "one".
        for (int k = 1; k <= 2; ++k) {
            f->update(kFrame);
            EXPECT_FLOAT_EQ(a->getPositionX(), 0);
            EXPECT_FLOAT_EQ(a->getPositionY(), 0);
            EXPECT_EQ(f->getNextModifierController(), f->getModifierControllerByName("one"));
        }
        f->update(kFrame); // 48 ms
        EXPECT_EQ(f->getCurrModifierController(), f->getModifierControllerByName("one"));
        // With both keys on frame 0 the distance between them is 0, and a division by it would
        // leave a position that isn't finite.
        EXPECT_TRUE(std::isfinite(a->getPositionX()));
    }
    {
        SCOPED_TRACE("replacing the animation playing or fading in drops it first");
        EXPECT_TRUE(f->addModifierController("one", animation("one", "a", Point(5, 5), Point(6, 6))));
        EXPECT_EQ(f->getCurrModifierController(), nullptr);
        // The fade is turned off for a moment to make "two" current at once, and turned on again
        // so that "one" is next and not current.
        f->setTransitionMills(0);
        f->play("two");
        f->setTransitionMills(300);
        f->play("one");
        ASSERT_NE(f->getNextModifierController(), nullptr);
        EXPECT_TRUE(f->addModifierController("one", animation("one", "a", Point(5, 5), Point(6, 6))));
        EXPECT_EQ(f->getNextModifierController(), nullptr);
        // Steps on after the replacement, so a pointer still held to the dropped controller would
        // be used here.
        run(f, 3);
    }
    {
        SCOPED_TRACE("one controller under two names, or null, is refused");
        ModifierController* two = f->getModifierControllerByName("two");
        EXPECT_FALSE(f->addModifierController("again", two));
        EXPECT_TRUE(log.contains("already held by this player"));
        // The player's own fade controller counts as held too, so it can't be stored as an
        // animation.
        EXPECT_FALSE(f->addModifierController("fade", f->getTransitionController()));
        EXPECT_FALSE(f->addModifierController("none", nullptr));
        EXPECT_TRUE(f->addModifierController("two", two)) << "the same name again changes nothing";
        EXPECT_EQ(f->getAnimations().size(), 2u);
    }
    EXPECT_FALSE(f->getPaused());
    f->setPaused(true);
    f->play("two");
    // Read after play, so the comparison is about the updates alone.
    const Point before = a->getPosition();
    run(f, 10);
    EXPECT_EQ(a->getPosition(), before) << "paused, nothing steps";
}

// A subtree of one texture draws as one batch, as the ordinary visit draws it;
// two textures refuse the batch with a log line and draw normally.
TEST_F(FlashMainNodeTest, BatchDrawBindsOneTextureOrLogsAndDrawsNormally) {
    // icon_a.png and icon_b.png come from this atlas and share its texture, which is what lets
    // them go into one batch.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas/icons.plist");
    ElfScene* scene = ElfScene::create();
    FlashMainNode* f = FlashMainNode::create();
    f->setName("hero");
    scene->addChild(f);
    const char* images[] = {"icon_a.png", "icon_b.png", "icon_a.png"};
    for (int i = 0; i < 3; ++i) {
        ElfNode* n = ElfNode::create();
        n->setResid(images[i]);
        n->setPosition(Point(-16 + 16 * i, 8 * i - 8));
        f->addChild(n);
    }
    Director::getInstance()->runWithScene(scene);
    step(2);
    // The picture of the ordinary visit is read before batching is turned on, as the reference for
    // the comparison below.
    auto visited = readFrame();
    LogCapture log;
    f->setBatchDraw(true);
    ASSERT_TRUE(f->getBatchDraw());
    step(2);
    // Without this check the test could pass with batching doing nothing, since the pictures would
    // match anyway.
    EXPECT_EQ(Renderer::getInstance()->lastFrame().drawCalls, 1u);
    auto batched = readFrame();
    // Counts the elements that differ by more than 2, which leaves room for rounding in the two
    // ways of drawing.
    size_t differing = 0;
    for (size_t i = 0; i < batched.size(); ++i)
        if (std::abs(int(batched[i]) - int(visited[i])) > 2) ++differing;
    EXPECT_EQ(differing, 0u);
    f->setBatchDraw(false);
    EXPECT_FALSE(f->getBatchDraw());

    ElfNode* other = ElfNode::create();
    // This image is a texture of its own, outside the atlas, so the subtree now needs two.
    other->setResid("red.png");
    other->setPosition(Point(20, 20));
    f->addChild(other);
    f->setBatchDraw(true);
    // The refusal shows in the getter as well: the flag stays false after setBatchDraw(true).
    EXPECT_FALSE(f->getBatchDraw());
    EXPECT_TRUE(log.contains("Flash hero batch bind failed!"));
    step(2);
    EXPECT_GT(Renderer::getInstance()->lastFrame().drawCalls, 0u);
    // The node at 20, 20 from the centre is found at 32 + 20 and 32 - 20, as rows count from the
    // top. The shift leaves the lowest byte out of the comparison.
    EXPECT_EQ(pixelAt(52, 12) >> 8, testing_support::rgba(255, 0, 0) >> 8) << "the red image still draws";
}

// A program with the two free parameters gets them at the start of every
// visit; the program goes to the whole subtree. A third vector is refused.
TEST_F(FlashMainNodeTest, ShaderParametersReachTheProgramAtTheVisit) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas/icons.plist");
    const std::string dir = std::string(ELF_TEST_OUTPUT_DIR) + "/flash-shaders";
    FileUtils::createDirectory(dir);
    const std::string frag = dir + "/params.fsh";
    // The colour is the sum of the two parameters. The texture is multiplied by 0.0, so it is read
    // without changing the result.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(frag, R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform vec4 params0;
uniform vec4 params1;
varying vec2 v_texCoord;
void main() { gl_FragColor = params0 + params1 + 0.0 * texture2D(CC_Texture0, v_texCoord); }
)"));
    ElfScene* scene = ElfScene::create();
    FlashMainNode* f = FlashMainNode::create();
    scene->addChild(f);
    ElfNode* child = ElfNode::create();
    child->setResid("icon_a.png");
    f->addChild(child);
    f->setShaderVertFrag(nullptr, frag.c_str());
    // OpenGL gives -1 for a uniform the program doesn't have, so any other value means the
    // parameter was found.
    EXPECT_NE(f->getUniformLocation(0), -1);
    EXPECT_NE(f->getUniformLocation(1), -1);
    EXPECT_EQ(child->getShaderProgram(), f->getShaderProgram());
    // Together with the next vector this makes 1, 0, 1, 1, the magenta expected at the centre.
    f->setVect(0, 1, 0, 0, 1);
    f->setVect(1, 0, 0, 1, 0);
    LogCapture log;
    // The valid indices are 0 and 1. Index 2 is logged and ignored, and reading it gives null.
    f->setVect(2, 0, 1, 0, 0);
    EXPECT_TRUE(log.contains("Index Out Of Array Bounds."));
    EXPECT_EQ(f->getVect(2), nullptr);
    Director::getInstance()->runWithScene(scene);
    step(2);
    EXPECT_EQ(pixelAt(32, 32), testing_support::rgba(255, 0, 255));
    // Replaces just the first vector: 0, 1, 0, 1 plus the unchanged 0, 0, 1, 0 is cyan. A single
    // step is enough to show it.
    f->setVect(0, 0, 1, 0, 1);
    step();
    EXPECT_EQ(pixelAt(32, 32), testing_support::rgba(0, 255, 255));

    f->setShaderVertFrag(nullptr, nullptr);
    EXPECT_EQ(f->getUniformLocation(0), -1) << "the standard program has no parameters";
    f->setShaderVertFrag(nullptr, (dir + "/missing.fsh").c_str());
    EXPECT_TRUE(log.contains("missing.fsh"));
}

// Scripts build and drive a player: controllers made by the script survive a
// collection once stored, the callback fires once and may drop the player
// itself, splay takes its function as the sixth argument, and the typed
// getters push their classes.
TEST_F(FlashMainNodeTest, ScriptsDriveThePlayer) {
    // An engine left by an earlier test is removed first, so the bindings are installed into a new
    // one.
    ScriptEngineManager::getInstance()->removeScriptEngine();
    Lua_extends::init_lua_extends();
    LuaEngine* lua = ScriptEngineManager::getInstance()->getScriptEngine();
    ASSERT_NE(lua, nullptr);
    ElfScene* scene = ElfScene::create();
    Director::getInstance()->runWithScene(scene);
    step();
    // The controllers are locals of the script, and the collection runs after they are stored, so
    // it is the player that must keep them. "go" has four frames, 200 ms, and moves x from 0 to
    // 40. newPlayer, fired, flash and node are globals because the later snippets need them.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        -- A player on the running scene with one child named "a".
        function newPlayer()
            local f = FlashMainNode:create()
            local a = ElfNode:create()
            a:setName("a")
            f:addChild(a)
            CCDirector:sharedDirector():getRunningScene():addChild(f)
            return f, a
        end
        local f, a = newPlayer()
        local function anim(name, x0, x1)
            local c = ModifierController:create()
            c:setName(name)
            c:setMaxF(4)
            local t = FullPropertyModifierVector:create()
            t:setName("a")
            for i, x in ipairs({x0, x1}) do
                local k = FullPropertyKeyFrame:create()
                k.frame = (i - 1) * 4
                k.x = x
                k.scaleX, k.scaleY, k.a, k.visible = 1, 1, 1, true
                t:addKey(k)
            end
            c:addFullPropertyModifierVector(t)
            return c
        end
        f:addModifierController("go", anim("go", 0, 40))
        f:addModifierController("back", anim("back", 40, 0))
        collectgarbage("collect")
        f:scanf()
        fired = 0
        f:playWithCallback("go", function() fired = fired + 1 end)
        flash, node = f, a
        result = "ok"
    )"),
              "ok");
    step(30); // the scene walk steps the player: "go" runs its 200 ms once
    // The splay with a callback is replaced by another before any step runs, so its function must
    // not fire and fired stays 1. An index error in setVect reaches the script as a Lua error that
    // pcall catches. The fade controller is handed out for the name "any" even with a fade length
    // of 0. The globals are cleared at the end so that the script no longer refers to the player.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local f, x = flash, node:getPositionX()
        f:splay("back", 0, 4, 2, function() fired = fired + 10 end)
        f:splay("back", 0, 4, 1)
        local ok, err = pcall(function() f:setVect(2, 0, 0, 0, 0) end)
        local t = f:getTransitionModifierControllerByName("any")
        result = fired .. " " .. x .. " " .. tolua.type(f:getModifierControllerByName("go")) .. " " ..
                 tolua.type(f:getCurrModifierController()) .. " " .. tostring(f:getModifierControllerByName("x")) .. " " ..
                 tostring(not ok and tostring(err):find("Index Out Of Array Bounds.", 1, true) ~= nil) .. " " ..
                 tolua.type(t) .. " " .. t:getLoopMode() .. " " .. tostring(f:getTransitionMills())
        flash, node = nil, nil
    )"),
              "1 40 ModifierController ModifierController nil true ModifierController " + std::to_string(STAY) + " 0");

    // A callback that removes the player and lets go of it.
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local f, a = newPlayer()
        local c = ModifierController:create()
        c:setName("once")
        c:setMaxF(2)
        f:addModifierController("once", c)
        f:scanf()
        local fired = 0
        onceFired = 0
        f:playWithCallback("once", function()
            onceFired = onceFired + 1
            f:removeFromParentAndCleanup(true)
            f = nil
            collectgarbage("collect")
        end)
        result = "ok"
    )"),
              "ok");
    // Two frames last 100 ms, while 30 steps are 500 ms; stepping on after the player has left
    // would reveal a second call as a count of 2. The animation has no tracks and must end all the
    // same.
    step(30); // the scene walk steps the player; its callback drops it
    EXPECT_EQ(testing_support::evalScript(lua, "result = onceFired"), "1");

    // Here the player is nested in a root element, whereas build() passes the player itself as the
    // root.
    std::string xml = std::string("<manifest>") + kPlayer + "</manifest>";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "flash.xml"));
    RefPtr<NodeSet> built(XMLFactory::getInstance()->createWithElement(doc->RootElement()));
    // Pushed under its class name, so the script can call the methods of NodeSet on it. "a" is an
    // ElfNode and not a player, so the typed getter gives nil for it.
    lua->pushObject(built.get(), "NodeSet");
    lua_setglobal(lua->getLuaState(), "built");
    EXPECT_EQ(testing_support::evalScript(lua, R"(
        local f = built:getFlashMainNode("flash")
        result = tolua.type(f) .. " " .. f:getTransitionMills() .. " " .. tostring(built:getFlashMainNode("a")))"),
              "FlashMainNode 300 nil");
    // The script's reference goes first, then the engine, while the set is still held by the local
    // variable.
    lua->executeString("built = nil");
    ScriptEngineManager::getInstance()->removeScriptEngine();
}
