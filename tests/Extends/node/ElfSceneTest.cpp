/*
 * Checks ElfScene and ElfLayer as roots of a tree: creation, placement, cascading, the update walk
 * of each frame and the reset done by a visit. Recorder nodes write their label and time step into
 * two shared lists when the walk reaches them. The walk tests start a scene with runScene(), which
 * leaves the lists empty, then attach recorders, run a frame with step() and compare the order.
 * Lists that are not cleared between two frames would mix their entries.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/TouchNode.h"
#include "Extends/utils/ClipHelper.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;
using testing_support::LogCapture;

namespace {

std::vector<std::string> gUpdates;
// Filled by Recorder only, so it can be shorter than gUpdates when a PlainRecorder took part.
std::vector<float> gSteps;

// Records its updates; optionally adds a sibling or removes itself while updating.
struct Recorder : ElfNode {
    std::string label;
    std::function<void(Recorder*)> onUpdate;
    static Recorder* make(const std::string& label) {
        auto* r = autoreleased(new Recorder());
        // make() creates the object directly, so init() has to be called here before the node is
        // used.
        r->init();
        r->label = label;
        return r;
    }
    void update(float dt) override {
        // Recorded before the callback runs, so a node that removes itself is still listed for
        // this frame.
        gUpdates.push_back(label);
        gSteps.push_back(dt);
        // Calling an empty std::function throws, so nodes without a callback must skip this.
        if (onUpdate) onUpdate(this);
    }
};

// A plain engine node without any scheduling of its own. Its entry in the list shows that the
// scene's walk updates nodes of either kind.
struct PlainRecorder : Node {
    void update(float) override { gUpdates.push_back("plain"); }
};

class ElfSceneTest : public ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        gUpdates.clear();
        gSteps.clear();
    }
    ElfScene* runScene() {
        ElfScene* scene = ElfScene::create();
        Director::getInstance()->runWithScene(scene);
        // The first frame makes the new scene the running one. Clearing the lists afterwards drops
        // whatever was recorded during the change, also when a test starts a second or third
        // scene.
        step();
        gUpdates.clear();
        gSteps.clear();
        return scene;
    }
};

} // namespace

TEST_F(ElfSceneTest, CreationAndDestructionLog) {
    LogCapture logs;
    {
        RefPtr<ElfScene> scene(ElfScene::create());
        scene->setName("title");
        RefPtr<ElfLayer> layer(ElfLayer::create());
        layer->setName("hud");
        EXPECT_EQ(scene->getTag(), 0);
        EXPECT_EQ(layer->getTag(), 0);
        // Unlike an ordinary ElfNode, a scene or layer manages tabs from its creation.
        EXPECT_NE(scene->getTabNodeManage(), nullptr);
        EXPECT_NE(layer->getTabNodeManage(), nullptr);
        // create() leaves a reference in the autorelease pool. It is dropped while the RefPtrs
        // still hold the objects, so the end of this block releases the last reference and the
        // destructors log before the checks below.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_TRUE(logs.contains("create ElfScene!!!!!"));
    EXPECT_TRUE(logs.contains("Deleting... ElfScene : title"));
    EXPECT_TRUE(logs.contains("Deleting... ElfLayer : hud"));
}

TEST_F(ElfSceneTest, ChildrenArePlacedFromTheRootsCentre) {
    // The frame size is set before create(), because the scene takes its size from it: 960 x 640,
    // with the centre at (480, 320).
    useFrame(960, 640);
    ElfScene* scene = ElfScene::create();
    EXPECT_EQ(scene->getContentSize(), Size(960, 640));
    ElfNode* n = ElfNode::create();
    n->setPosition(Point(0, 0));
    scene->addChild(n);
    EXPECT_EQ(n->getEnginePosition(), Point(480, 320));
    ElfLayer* layer = ElfLayer::create();
    ElfNode* m = ElfNode::create();
    m->setPosition(Point(-80, 20));
    layer->addChild(m, 2);
    // The offset (-80, 20) from (480, 320) gives (400, 340). A layer places its children by the
    // same rule as a scene, also when addChild() is given an order.
    EXPECT_EQ(m->getEnginePosition(), Point(400, 340));
    EXPECT_EQ(m->getZOrder(), 2);

    ElfNode* a = ElfNode::create();
    a->setName("a");
    ElfNode* b = ElfNode::create();
    b->setName("b");
    a->addChild(b);
    scene->addChild(a);
    EXPECT_EQ(scene->findNodeByName("a"), a);
    // b sits below a, and the search looks only at the root's direct children.
    EXPECT_EQ(scene->findNodeByName("b"), nullptr);
}

TEST_F(ElfSceneTest, ColourAndOpacityCascadeFromTheRoots) {
    ElfScene* scene = ElfScene::create();
    ElfNode* child = ElfNode::create();
    child->setColor(Color3B(255, 0, 0));
    scene->addChild(child);
    scene->setColor(Color3B(128, 128, 128));
    // 255 times 128 divided by 255 gives 128, and the channels at 0 stay 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 0));
    EXPECT_EQ(scene->getDisplayedColor(), Color3B(128, 128, 128));
    EXPECT_FALSE(scene->isOpacityModifyRGB());

    ElfLayer* layer = ElfLayer::create();
    ElfNode* a = ElfNode::create();
    ElfNode* b = ElfNode::create();
    layer->addChild(a);
    a->addChild(b);
    layer->setOpacity(0);
    EXPECT_EQ(a->getDisplayedOpacity(), 0);
    EXPECT_EQ(b->getDisplayedOpacity(), 0);
    layer->setOpacity(200);
    // Once cascading is off, the children keep the last value they were given. The layer goes on
    // to 10 while a still displays 200.
    layer->setCascadeOpacityEnabled(false);
    layer->setOpacity(10);
    EXPECT_EQ(a->getDisplayedOpacity(), 200); // no longer passed down
}

TEST_F(ElfSceneTest, UpdateWalkVisitsChildrenBeforeParentsAndSkipsPausedSubtrees) {
    ElfScene* scene = runScene();
    Recorder* a = Recorder::make("a");
    Recorder* a1 = Recorder::make("a1");
    Recorder* a2 = Recorder::make("a2");
    Recorder* b = Recorder::make("b");
    Recorder* b1 = Recorder::make("b1");
    auto* plain = autoreleased(new PlainRecorder());
    scene->addChild(a);
    a->addChild(a1);
    a->addChild(a2);
    scene->addChild(plain);
    scene->addChild(b);
    b->addChild(b1);
    step();
    // Each subtree is finished before its parent is updated, and siblings go in the order in which
    // they were added. The scene's children are a, plain and b, so a1 and a2 come before a, and b1
    // before b.
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"a1", "a2", "a", "plain", "b1", "b"}));

    gUpdates.clear();
    b->setNodePaused(true);
    // b1 itself is not paused, yet it is skipped: the walk does not go below a paused node.
    // Resuming b is enough to bring both back.
    b1->setNodePaused(false);
    step();
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"a1", "a2", "a", "plain"}));

    gUpdates.clear();
    b->setNodePaused(false);
    step();
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"a1", "a2", "a", "plain", "b1", "b"}));
}

TEST_F(ElfSceneTest, ChildrenAddedOrRemovedDuringTheWalk) {
    ElfScene* scene = runScene();
    Recorder* first = Recorder::make("first");
    scene->addChild(first);
    scene->addChild(Recorder::make("second"));
    // A child added by an update is walked in the same frame.
    first->onUpdate = [scene](Recorder* self) {
        self->onUpdate = nullptr;
        scene->addChild(Recorder::make("late"));
    };
    // The walk compares its index with the current number of children, so "late", appended at
    // index 2 during the update of index 0, is still reached.
    step();
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"first", "second", "late"}));

    // A child removing itself shifts the next one into its place, which waits a frame.
    ElfScene* other = runScene();
    Recorder* x = Recorder::make("x");
    other->addChild(x);
    other->addChild(Recorder::make("y"));
    other->addChild(Recorder::make("z"));
    // x leaves index 0 and y slides into it. The walk goes on with index 1, which is now z, so y
    // is missed in this frame while both stay in the tree.
    x->onUpdate = [](Recorder* self) { self->removeFromParent(); };
    step();
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(other->getChildrenCount(), 2u);

    // A child clearing its parent: the removed siblings are not updated, and
    // the walk goes on at the next index among the new children.
    ElfScene* third = runScene();
    Recorder* p = Recorder::make("p");
    third->addChild(p);
    Recorder* c1 = Recorder::make("c1");
    p->addChild(c1);
    p->addChild(Recorder::make("c2"));
    p->addChild(Recorder::make("c3"));
    c1->onUpdate = [p](Recorder* self) {
        self->onUpdate = nullptr;
        p->removeAllChildrenWithCleanup(true);
        p->addChild(Recorder::make("n1"));
        p->addChild(Recorder::make("n2"));
    };
    gUpdates.clear();
    step();
    // c1 was at index 0. After it cleared the list, n1 took index 0, which is already done, and n2
    // index 1, which comes next. c2 and c3 are gone, and p is updated last as usual. In the next
    // frame both new children are visited.
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"c1", "n2", "p"}));
    gUpdates.clear();
    step();
    EXPECT_EQ(gUpdates, (std::vector<std::string>{"n1", "n2", "p"}));
}

TEST_F(ElfSceneTest, FrameStepFollowsTheSchedulersTimeScale) {
    ElfScene* scene = runScene();
    scene->addChild(Recorder::make("n"));
    Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    step();
    ASSERT_EQ(gSteps.size(), 1u);
    // A frame lasts 1/60 of a second. Halved by the time scale, it reaches the nodes as 1/120.
    EXPECT_FLOAT_EQ(gSteps[0], 1.0f / 120);
}

TEST_F(ElfSceneTest, VisitResetsTheFrameState) {
    ElfScene* scene = runScene();
    // Leaves a scissor on the stack and a touch priority behind, like leftovers of an earlier
    // frame. The visit has to clear both, or they would affect the next one.
    ClipHelper::pushScissor(0, 0, 10, 10);
    TouchNode::setStaticTouchPriority(-7);
    ElfLoader::shared()->setLoadEnable(true); // nothing queued: the first frame turns it off
    scene->visit();
    // A top of -1 means that the clip stack is empty.
    EXPECT_EQ(ClipHelper::getTop(), -1);
    EXPECT_FALSE(gl::isScissorEnabled());
    EXPECT_EQ(TouchNode::getStaticTouchPriority(), 0);
    EXPECT_FALSE(ElfLoader::shared()->getLoadEnable());
}
