/*
 * Checks how an ElfNode places, loads, colours, clips and batches itself. The tests build small
 * trees, change one node and read the effect on it or on its relatives. Only the tests for
 * actions, clip containers and drawn pixels start a scene through the Director and call step() to
 * run a frame; the others work on loose trees. Image tests also depend on state outside the node:
 * the scales in ElfResMap, the switch and queue of ElfLoader, and the frame and shader caches.
 * Plain engine nodes are mixed in because they follow different placement rules from framework
 * nodes.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/EventDecode/IOnScroll.h"
#include "Extends/batch/BatchDrawer.h"
#include "engine/actions/ActionInterval.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;
using testing_support::LogCapture;

class ElfNodeTest : public ElfTest {};

// The anchor stays at its default (0.5, 0.5), so the node reaches half its size to each side of
// its position unless a test moves the anchor.
static ElfNode* sizedNode(float w, float h) {
    ElfNode* n = ElfNode::create();
    n->setContentSize(Size(w, h));
    return n;
}

TEST_F(ElfNodeTest, ConstructionDefaults) {
    ElfNode* n = ElfNode::create();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getTag(), 0);
    EXPECT_EQ(n->getAnchorPoint(), Point(0.5f, 0.5f));
    // The empty resid is the text "nil" and not a null pointer, so it can be compared as a string
    // without a null check.
    EXPECT_STREQ(n->getResid(), "nil");
    EXPECT_TRUE(n->isImageShown());
    EXPECT_EQ(n->getTexture(), nullptr);
    EXPECT_TRUE(n->isCascadeColorEnabled());
    EXPECT_TRUE(n->isCascadeOpacityEnabled());
    EXPECT_EQ(n->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(n->getShaderProgram(), ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    EXPECT_EQ(n->getTabNodeManage(), nullptr);
    // There is no Array until setAsTabManage() is called. The second call has to keep the first
    // Array, because a new one would lose whatever had been collected in it.
    n->setAsTabManage();
    Array* tabs = n->getTabNodeManage();
    ASSERT_NE(tabs, nullptr);
    n->setAsTabManage();
    EXPECT_EQ(n->getTabNodeManage(), tabs);
}

// Framework positions are measured from the parent's centre, whatever the
// parent is, and follow the parent's size without any call on the child.
TEST_F(ElfNodeTest, PositionsFollowTheParentsCentre) {
    ElfNode* parent = sizedNode(200, 100);
    ElfNode* child = ElfNode::create();
    // Set while there is no parent, so nothing is added yet. The framework position is remembered,
    // and addChild() converts it: (0, 0) plus half of 200 x 100 gives the engine position (100,
    // 50).
    child->setPosition(Point(0, 0));
    EXPECT_EQ(child->getEnginePosition(), Point(0, 0)); // no parent: the point itself
    parent->addChild(child);
    EXPECT_EQ(child->getEnginePosition(), Point(100, 50));
    parent->setContentSize(Size(300, 100));
    EXPECT_EQ(child->getEnginePosition(), Point(150, 50));
    // The resize moved only the engine position. The framework position is the offset from the
    // centre and must not drift when the parent changes size.
    EXPECT_EQ(child->getPosition(), Point(0, 0));
    child->setPosition(Point(-20, 5));
    // Half of 300 x 100 is (150, 50), and the offset (-20, 5) turns that into (130, 55).
    EXPECT_EQ(child->getEnginePosition(), Point(130, 55));
    // The two axes are handled apart. Half of width 100 minus 20 gives x 30 while y stays 55; a
    // height of 0 then leaves just the offset, y 5.
    parent->setWidth(100);
    EXPECT_EQ(child->getEnginePosition(), Point(30, 55));
    parent->setHeight(0);
    EXPECT_EQ(child->getEnginePosition(), Point(30, 5));

    // Under a plain engine parent, setting the position uses its size too; plain
    // children of a framework node keep their engine positions.
    Node* plainParent = Node::create();
    plainParent->setContentSize(Size(40, 60));
    ElfNode* framed = ElfNode::create();
    plainParent->addChild(framed);
    // Half of 40 x 60 is (20, 30), so (1, 2) lands on (21, 32). The node is added first, because
    // setPosition() can use the parent's size only when there is a parent.
    framed->setPosition(Point(1, 2));
    EXPECT_EQ(framed->getEnginePosition(), Point(21, 32));
    Node* plain = Node::create();
    plain->setPosition(Point(7, 8));
    parent->addChild(plain);
    parent->setContentSize(Size(500, 500));
    EXPECT_EQ(plain->getEnginePosition(), Point(7, 8));
}

TEST_F(ElfNodeTest, AddingTheSameChildTwiceKeepsItInPlace) {
    ElfNode* parent = sizedNode(100, 100);
    ElfNode* child = ElfNode::create();
    parent->addChild(child, 3, 42);
    // The child already belongs to this parent, so order 7 and tag 9 are ignored and the values
    // from the first call, 3 and 42, stay in force.
    parent->addChild(child, 7, 9);
    parent->addChild(child);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(child->getTag(), 42);

    LogCapture logs;
    // The three overloads take different argument lists, and a null child must be caught in all of
    // them: one message per call, and the child list is left as it was.
    parent->addChild(nullptr);
    parent->addChild(nullptr, 1);
    parent->addChild(nullptr, 1, 2);
    EXPECT_EQ(logs.count("Argument must be non-nil"), 3);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

// The parent counts its layout requests from construction on. The final count of 2 therefore shows
// that setContentSize() and setWidth() ask for one layout each, and that init() and addChild() ask
// for none.
TEST_F(ElfNodeTest, SizeChangeNotifiesAFrameworkParent) {
    struct LayoutParent : ElfNode {
        int layouts = 0;
        void setNeedLayout() override { ++layouts; }
    };
    // The local subclass has no create() of its own, so the test must hand the object to the pool
    // and call init() itself.
    auto* parent = autoreleased(new LayoutParent());
    ASSERT_TRUE(parent->init());
    ElfNode* child = ElfNode::create();
    parent->addChild(child);
    child->setContentSize(Size(10, 10));
    child->setWidth(20);
    EXPECT_EQ(parent->layouts, 2);
}

struct ColorCase {
    float r, g, b, a;
    Color3B color;
    uint8_t opacity;
};

// Float channels are multiplied by 255 and the fraction is cut off: 0.5 gives 127.5 and becomes
// 127, 0.999 gives 254.745 and becomes 254, 0.25 gives 63.75 and becomes 63. Rounding to the
// nearest value would yield 128, 255 and 64, so the cases tell the two apart.
TEST_F(ElfNodeTest, FloatAndIntegerColoursTruncateAndWrap) {
    const ColorCase cases[] = {
        {1, 0.5f, 0, 0.5f, {255, 127, 0}, 127},
        {0.999f, 0.004f, 0.25f, 1, {254, 1, 63}, 255},
        {0, 0, 0, 0, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        ElfNode* n = ElfNode::create();
        n->setColorf(c.r, c.g, c.b, c.a);
        EXPECT_EQ(n->getColor(), c.color) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(n->getOpacity(), c.opacity) << c.a;
    }
    ElfNode* n = ElfNode::create();
    // An opacity above 255 is not clamped. It keeps its low eight bits, so 296 ends up as 40.
    n->setColori(10, 20, 30, 256 + 40);
    EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(n->getOpacity(), 40);
    n->setColori(1, 2, 3, 255);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(ElfNodeTest, NewChildrenTakeTheDisplayedColourAndOpacity) {
    ElfNode* parent = ElfNode::create();
    parent->setColor(Color3B(128, 128, 128));
    parent->setOpacity(128);
    ElfNode* child = ElfNode::create();
    child->setColor(Color3B(255, 0, 255));
    // The parent's colour was set before the child arrived, so addChild() itself must pass it on.
    // Each channel is multiplied and divided by 255: 255 with 128 gives 128, and 0 stays 0. The
    // child's own colour is kept apart from the displayed one.
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getColor(), Color3B(255, 0, 255));

    // And later changes cascade through framework nodes.
    ElfNode* grandchild = ElfNode::create();
    child->addChild(grandchild);
    // The child's own (255, 0, 255) under (255, 255, 0) leaves only red. The grandchild has no
    // colour of its own set and shows the same red, so the product is passed on level by level.
    parent->setColor(Color3B(255, 255, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(255, 0, 0));
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
}

TEST_F(ElfNodeTest, TouchInSizeIsStrictOnEveryBorder) {
    Scene* scene = Scene::create();
    ElfNode* n = sizedNode(100, 50);
    n->setAnchorPoint(Point(0, 0));
    // The position is set before the node is added. A plain parent does not place a framework
    // child again in addChild(), so the engine position stays (10, 20). Set after adding, it would
    // be measured from the scene's centre.
    n->setPosition(Point(10, 20));
    scene->addChild(n);
    // Under a plain scene the engine position is the framework position.
    struct Probe {
        float x, y;
        bool inside;
    };
    // The node covers x from 10 to 110 and y from 20 to 70. Points exactly on one of the four
    // edges are outside, while points half a unit within two opposite corners are inside.
    const Probe probes[] = {{60, 45, true},   {10, 45, false},  {110, 45, false}, {60, 20, false},
                            {60, 70, false},  {10.5f, 20.5f, true}, {109.5f, 69.5f, true}, {200, 45, false}};
    for (const auto& p : probes) EXPECT_EQ(n->isTouchInSize(p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST_F(ElfNodeTest, NullResidStoresNilAndHidesTheImage) {
    ElfNode* n = ElfNode::create();
    n->setResid("red.png");
    ASSERT_TRUE(n->isImageShown());
    ASSERT_NE(n->getCurrentTexture(), nullptr);
    EXPECT_EQ(n->getContentSize(), Size(20, 10));
    // Null is stored as "nil" and takes the image away, but the size stays, so a layout built
    // around the node does not collapse.
    n->setResid(nullptr);
    EXPECT_STREQ(n->getResid(), "nil");
    EXPECT_FALSE(n->isImageShown());
    EXPECT_EQ(n->getCurrentTexture(), nullptr);
    EXPECT_EQ(n->getContentSize(), Size(20, 10)); // keeps its size

    // Illegal and missing resids behave the same, without a message of the node's own.
    for (const char* bad : {"", "nil", "abc", ".png", "image", "missing.png"}) {
        ElfNode* m = ElfNode::create();
        m->setResid(bad);
        EXPECT_FALSE(m->isImageShown()) << bad;
        // The string is stored as given even when no image comes of it; only null is replaced by
        // "nil".
        EXPECT_STREQ(m->getResid(), bad);
    }
    // A resid far longer than any path is refused cleanly.
    std::string huge(100000, 'x');
    huge += ".png";
    ElfNode* m = ElfNode::create();
    m->setResid(huge.c_str());
    EXPECT_FALSE(m->isImageShown());
}

TEST_F(ElfNodeTest, ReducedImagesShowThroughOneScaleChild) {
    // The image is stored at half size, so the node shows it through an inner child scaled by 1 /
    // 0.5 = 2. The texture is 12 x 8, and the outer node reports the full 24 x 16, so its users
    // need not know about the reduction.
    ElfResMap::setScale("half_blue.png", 0.5f);
    ElfNode* n = ElfNode::create();
    n->setResid("half_blue.png");
    ElfNode* inner = n->getScaleChild();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isScaleChild());
    EXPECT_EQ(inner->getParent(), n);
    EXPECT_FLOAT_EQ(inner->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(inner->getScaleY(), 2.0f);
    EXPECT_EQ(inner->getContentSize(), Size(12, 8));
    EXPECT_EQ(n->getContentSize(), Size(24, 16));
    EXPECT_FALSE(n->isImageShown());
    EXPECT_TRUE(inner->isImageShown());
    EXPECT_EQ(inner->getEnginePosition(), Point(12, 8)); // centred in its holder
    EXPECT_EQ(inner->getScaleChild(), nullptr);
    n->reload(); // the image is the child's: the holder must not draw it too
    EXPECT_FALSE(n->isImageShown());

    // A second reduced resid reuses the child.
    ElfResMap::setScale("red.png", 0.25f);
    // The outer size follows the new scale: 20 x 10 divided by 0.25 gives 80 x 40.
    n->setResid("red.png");
    EXPECT_EQ(n->getScaleChild(), inner);
    EXPECT_EQ(n->getChildrenCount(), 1u);
    EXPECT_EQ(n->getContentSize(), Size(80, 40));
    EXPECT_FLOAT_EQ(inner->getScaleX(), 2.0f); // the scale stays as made

    // A full-size resid goes to the node itself, and the child stops showing the old one.
    n->setResid("loose.png");
    EXPECT_TRUE(n->isImageShown());
    EXPECT_EQ(n->getContentSize(), Size(10, 10));
    EXPECT_EQ(n->getScaleChild(), inner);
    // The child is kept for later reduced images, so it has to be hidden here; otherwise the old
    // image would be drawn along with the new one.
    EXPECT_FALSE(inner->isImageShown());
}

TEST_F(ElfNodeTest, DeferredLoadingQueuesOnceAndReloads) {
    ElfLoader* loader = ElfLoader::shared();
    // With the switch on, setResid() puts the node in the loader's queue and leaves the image
    // hidden until update() serves it.
    loader->setLoadEnable(true);
    ElfNode* n = ElfNode::create();
    n->setResid("red.png");
    EXPECT_FALSE(n->isImageShown());
    EXPECT_EQ(loader->getQueueLength(), 1u);
    n->reload(); // the switch is still on: stays queued once
    EXPECT_EQ(loader->getQueueLength(), 1u);
    EXPECT_FALSE(n->isImageShown());

    // One update is enough for the single queued node: it loads the image, takes over the size 20
    // x 10 and empties the queue.
    loader->update(1.0f);
    EXPECT_TRUE(n->isImageShown());
    EXPECT_EQ(n->getContentSize(), Size(20, 10));
    EXPECT_EQ(loader->getQueueLength(), 0u);
    EXPECT_FALSE(loader->getLoadEnable()); // an empty queue turns the switch off

    // A cached frame is served at once even with the switch on.
    loader->setLoadEnable(true);
    ElfNode* again = ElfNode::create();
    again->setResid("red.png");
    EXPECT_TRUE(again->isImageShown());
    EXPECT_EQ(loader->getQueueLength(), 0u);
}

TEST_F(ElfNodeTest, NullTextureStaysNullAndProgramFollowsTexture) {
    ElfNode* n = ElfNode::create();
    n->setResid("red.png");
    Texture2D* tex = n->getTexture();
    ASSERT_NE(tex, nullptr);
    // A blend mode that differs from the default is set first, so that a reset caused by the null
    // texture would be noticed.
    n->setBlendMode(GL_ONE, GL_ONE);
    n->setTexture(nullptr);
    EXPECT_EQ(n->getTexture(), nullptr);
    EXPECT_EQ(n->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));
    ShaderCache* shaders = ShaderCache::getInstance();
    // Without a texture there is nothing to sample, so the node falls back to the colour-only
    // program. Setting the texture again brings the textured program back.
    EXPECT_EQ(n->getShaderProgram(), shaders->programForKey(kShader_PositionColor));
    n->setTexture(tex);
    EXPECT_EQ(n->getShaderProgram(), shaders->programForKey(kShader_PositionTextureColor));

    n->setETCAlphaEnable(true);
    EXPECT_EQ(n->getShaderProgram(), shaders->programForKey(kShader_PositionTextureETCAlpha));
    n->setETCAlphaEnable(false);
    EXPECT_EQ(n->getShaderProgram(), shaders->programForKey(kShader_PositionTextureColor));

    // The deep form hands the program to every descendant, framework or not.
    Node* plain = Sprite::create();
    ElfNode* child = ElfNode::create();
    n->addChild(plain);
    plain->addChild(child);
    n->setETCAlphaDeepEnable(true);
    EXPECT_EQ(plain->getShaderProgram(), shaders->programForKey(kShader_PositionTextureETCAlpha));
    EXPECT_EQ(child->getShaderProgram(), shaders->programForKey(kShader_PositionTextureETCAlpha));

    LogCapture logs;
    // With a batch node set, setTexture() logs its message and the texture still ends up null.
    n->setBatchNode(Node::create());
    n->setTexture(nullptr);
    EXPECT_TRUE(logs.contains("ElfNoe not use batchnode!"));
    EXPECT_EQ(n->getTexture(), nullptr);
    n->setBatchNode(nullptr);
}

TEST_F(ElfNodeTest, FindNodeByNameSearchesDirectChildrenOnly) {
    ElfNode* root = ElfNode::create();
    ElfNode* a = ElfNode::create();
    ElfNode* deep = ElfNode::create();
    a->setName("a");
    deep->setName("deep");
    // The first child has no name, so the search must pass over it to reach "a". A null name finds
    // nothing, although an unnamed child is there.
    root->addChild(Node::create());
    root->addChild(a);
    a->addChild(deep);
    EXPECT_EQ(root->findNodeByName("a"), a);
    EXPECT_EQ(root->findNodeByName("deep"), nullptr);
    EXPECT_EQ(root->findNodeByName(nullptr), nullptr);
    EXPECT_EQ(a->findNodeByName("deep"), deep);
}

TEST_F(ElfNodeTest, RunElfActionReplacesRunningActions) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    step();
    ElfNode* n = ElfNode::create();
    scene->addChild(n);
    // Both delays last 5 seconds and no frame is run after this, so they cannot finish by
    // themselves. The count can fall from 2 to 1 only because runElfAction() stops them before it
    // starts the new one.
    n->runAction(DelayTime::create(5));
    n->runAction(DelayTime::create(5));
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    n->runElfAction(DelayTime::create(5));
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

namespace {
std::vector<std::string> gEvents;
// Only the event name is kept. The list shows which events arrive, in which order and how often,
// but not which node or handler they came from.
void recordEvent(Node*, int, const char* event) { gEvents.push_back(event); }

// A scroll container as lists and maps are.
struct Scroller : ElfNode, IOnScroll {
    void onScroll(Node*, float, float) override {}
    Point onRestrict(Node*) override { return Point(); }
    void onStop(Node*) override {}
    Point onMove(float, float) override { return Point(); }
    Node* getMoveNode() override { return nullptr; }
    // This accepts any point, so the refusal of (150, 50) in the clip test must come from the
    // container's size and not from this call.
    bool isInSelectSize(float, float) override { return true; }
    ScrollEventDecoder* getScrollEventDecoder() override { return nullptr; }
};
} // namespace

TEST_F(ElfNodeTest, TransitionHooksReachChildrenThenTheScriptHandler) {
    gEvents.clear();
    Node::setScriptEventHook(recordEvent);
    ElfNode* parent = ElfNode::create();
    ElfNode* child = ElfNode::create();
    parent->addChild(child);
    parent->registerScriptHandler(1);
    child->registerScriptHandler(2);
    // The hooks are called directly on the parent, so no scene is needed. Two entries per event
    // show that the call also reached the child, which has a handler of its own.
    parent->onEnterTransitionDidFinish();
    parent->onExitTransitionDidStart();
    // The hook is static and shared by all nodes. It is cleared before the handlers are
    // unregistered, so nothing more is recorded, either here or in later tests.
    Node::setScriptEventHook(nullptr);
    parent->unregisterScriptHandler();
    child->unregisterScriptHandler();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"enterTransitionFinish", "enterTransitionFinish",
                                                 "exitTransitionStart", "exitTransitionStart"}));
}

TEST_F(ElfNodeTest, ClipRangeComesFromTheNearestScrollContainer) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    step();
    auto* scroller = autoreleased(new Scroller());
    ASSERT_TRUE(scroller->init());
    scroller->setContentSize(Size(100, 100));
    scroller->setAnchorPoint(Point(0, 0));
    // This node lies between the item and the container and is larger than the container. It
    // covers the point (150, 50), so the refusal there shows that the nearest scroll container
    // clips, not the direct parent.
    ElfNode* middle = sizedNode(400, 400);
    ElfNode* item = sizedNode(10, 10);
    scroller->addChild(middle);
    middle->addChild(item);
    EXPECT_TRUE(item->isInClipRange(500, 500)); // not in the scene: no container yet
    scene->addChild(scroller);
    EXPECT_EQ(item->getClipNode(), scroller);
    // A container does not clip itself; it would need another one above it.
    EXPECT_EQ(scroller->getClipNode(), nullptr);
    EXPECT_TRUE(item->isInClipRange(50, 50));
    EXPECT_FALSE(item->isInClipRange(150, 50));
    // Leaving the scene has to clear the clip node even in nodes deeper down, or the item would go
    // on clipping against a container it is no longer shown in.
    scroller->removeFromParent();
    EXPECT_EQ(item->getClipNode(), nullptr);
}

TEST_F(ElfNodeTest, BatchQuadsAreInTheRootsSpace) {
    struct Drawer : BatchDrawer {
        // Fills the inherited _root by hand, which gives the transform code the node whose space
        // the quads are expressed in.
        explicit Drawer(ElfNode* root) { _root = root; }
    };
    ElfNode* root = sizedNode(100, 100);
    ElfNode* a = ElfNode::create();
    a->setResid("red.png"); // 20 x 10
    a->setPosition(Point(10, 0));
    root->addChild(a);
    ElfNode* b = ElfNode::create();
    b->setResid("loose.png"); // 10 x 10
    b->setScale(2);
    a->addChild(b);
    Drawer drawer(root);

    // The parent is updated first, as b's result takes in a's place and visibility. The last
    // argument is a different index for each node.
    EXPECT_TRUE(a->updateTransformForBatch(&drawer, 0));
    EXPECT_TRUE(b->updateTransformForBatch(&drawer, 1));
    // a: centre at (60, 50) in the root
    EXPECT_FLOAT_EQ(a->getQuad().bl.vertices.x, 50);
    EXPECT_FLOAT_EQ(a->getQuad().bl.vertices.y, 45);
    EXPECT_FLOAT_EQ(a->getQuad().tr.vertices.x, 70);
    EXPECT_FLOAT_EQ(a->getQuad().tr.vertices.y, 55);
    // b: centred on a's centre, twice its 10 x 10
    EXPECT_FLOAT_EQ(b->getQuad().bl.vertices.x, 50);
    EXPECT_FLOAT_EQ(b->getQuad().bl.vertices.y, 40);
    EXPECT_FLOAT_EQ(b->getQuad().tr.vertices.x, 70);
    EXPECT_FLOAT_EQ(b->getQuad().tr.vertices.y, 60);

    // An invisible node collapses, and so do the nodes below it.
    a->setVisible(false);
    // Hiding a node does not change its quad by itself; both quads are collapsed when they are
    // updated again.
    a->updateTransformForBatch(&drawer, 0);
    b->updateTransformForBatch(&drawer, 1);
    EXPECT_TRUE(a->shouldBeHidden());
    EXPECT_TRUE(b->shouldBeHidden());
    EXPECT_FLOAT_EQ(b->getQuad().tr.vertices.x, 0);
    EXPECT_FLOAT_EQ(b->getQuad().tr.vertices.y, 0);
}

TEST_F(ElfNodeTest, EtcAlphaTakesTheMaskFromTheLowerHalf) {
    // The colour image fills the upper half of the texture; its mask (opaque on
    // the left, clear on the right) the lower half.
    Texture2D* pair = TextureCache::getInstance()->addImage("image/etc_pair.png");
    ASSERT_NE(pair, nullptr);
    // The frame covers just the upper 16 x 16 of the texture and is cached under a resid, so
    // setResid() finds it by name and the node's size leaves the mask half out.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(pair, Rect(0, 0, 16, 16)),
                                                    "etc_top.png");
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    ElfNode* plain = ElfNode::create();
    ElfNode* etc = ElfNode::create();
    for (ElfNode* n : {plain, etc}) {
        n->setResid("etc_top.png");
        n->setScale(4);
        scene->addChild(n);
    }
    // Set after addChild(), so the offsets count from the scene's centre even though the scene is
    // a plain one. Scaled by 4, the nodes are 64 wide and centred at x 120 and 360, spanning 88 to
    // 152 and 328 to 392. The pixels read at 20 to either side of each centre fall in the left and
    // right halves.
    plain->setPosition(Point(-120, 0)); // from the scene's centre
    etc->setPosition(Point(120, 0));
    // Only this node uses the mask. The other one shows the same frame without it and proves that
    // the right half is coloured until the mask clears it.
    etc->setETCAlphaEnable(true);
    step();
    using testing_support::rgba;
    EXPECT_EQ(pixelAt(100, 160), rgba(0, 200, 255));
    EXPECT_EQ(pixelAt(140, 160), rgba(0, 200, 255));
    EXPECT_EQ(pixelAt(340, 160), rgba(0, 200, 255));
    EXPECT_EQ(pixelAt(380, 160), rgba(0, 0, 0)); // masked out
    EXPECT_EQ(pixelAt(360, 100), rgba(0, 0, 0)); // above the node: the mask half is not drawn
}
