/*
 * Exercises the shared ElfLoader queue and the ElfLoaderNode on a clock that moves forward only
 * when a TimedNode reloads, so the number of loads that fit a time budget is exact. The fixture
 * installs that clock and a progress listener, and queueNodes fills the queue through setResid. An
 * update() then loads a slice, which leaves its trace in the order vector and in ProgressLog. The
 * tests compare these records with the queue length, the total and the load switch.
 */
#include "ElfTestSupport.h"
#include "Extends/utils/ElfLoaderNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// Each reload takes one millisecond of a clock the test owns.
int64_t gNow = 0;
int64_t fakeClock() { return gNow; }

// Ticks the clock before the real reload, so a budget of 3 ms covers three nodes. The order vector
// is borrowed and must outlive the queued node.
struct TimedNode : ElfNode {
    std::vector<TimedNode*>* order = nullptr;
    void reload() override {
        ++gNow;
        if (order) order->push_back(this);
        ElfNode::reload();
    }
};

struct ProgressLog : Ref {
    std::vector<int> values;
    void onProgress(int p) { values.push_back(p); }
};

class ElfLoaderTest : public ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        gNow = 1000;
        ElfLoader::setTimeSource(fakeClock);
        progress = autoreleased(new ProgressLog());
        loader()->setListenerFunc(progress, static_cast<SEL_IndexListener>(&ProgressLog::onProgress));
    }
    void TearDown() override {
        // The shared loader outlives the fixture, and the log it would call is released with it.
        loader()->setListenerFunc(nullptr, nullptr);
        ElfTest::TearDown();
    }
    static ElfLoader* loader() { return ElfLoader::shared(); }

    // n nodes asking for an uncached image while the switch is on; `keep` holds them.
    std::vector<TimedNode*> queueNodes(int n, Node* keep, std::vector<TimedNode*>* order = nullptr) {
        // The switch must be on before setResid, which then queues the node instead of loading at
        // once. The returned pointers own nothing, so a caller that runs step() has to hold the
        // parent in a RefPtr.
        loader()->setLoadEnable(true);
        std::vector<TimedNode*> nodes;
        for (int i = 0; i < n; ++i) {
            auto* node = autoreleased(new TimedNode());
            node->init();
            node->order = order;
            keep->addChild(node);
            node->setResid("red.png");
            nodes.push_back(node);
        }
        return nodes;
    }

    RefPtr<ProgressLog> progress;
};

} // namespace

TEST_F(ElfLoaderTest, ProgressInSlicesOfTheBudget) {
    // After three loads 7 of 10 remain, and 100 - 700 / 10 is 30; the fourth frame has one node
    // left and reports 100.
    loader()->setLoadTimePerFrame(3);
    Node* keep = Node::create();
    std::vector<TimedNode*> order;
    auto nodes = queueNodes(10, keep, &order);
    EXPECT_EQ(loader()->getQueueLength(), 10u);
    EXPECT_EQ(loader()->getTotal(), 10);
    for (int frame = 0; frame < 4; ++frame) loader()->update(1.0f);
    EXPECT_EQ(progress->values, (std::vector<int>{30, 60, 90, 100}));
    // Emptying the queue through update() turns the switch off, whereas clean() leaves it on.
    EXPECT_FALSE(loader()->getLoadEnable());
    for (auto* n : nodes) EXPECT_TRUE(n->isImageShown());
    // The last queued loads first.
    ASSERT_EQ(order.size(), 10u);
    EXPECT_EQ(order.front(), nodes.back());
    EXPECT_EQ(order.back(), nodes.front());
    // An empty queue with the switch off reports nothing more.
    loader()->update(1.0f);
    EXPECT_EQ(progress->values.size(), 4u);
}

TEST_F(ElfLoaderTest, OneRemainingOfManyIsNinetyNine) {
    // 199 ticks leave 1 of 200 nodes. Integer division would give 100 - 100 / 200 = 100, but 100
    // is kept for an empty queue, so 99 is reported.
    loader()->setLoadTimePerFrame(199);
    Node* keep = Node::create();
    queueNodes(200, keep);
    loader()->update(1.0f);
    EXPECT_EQ(loader()->getQueueLength(), 1u);
    EXPECT_EQ(progress->values, (std::vector<int>{99}));
    EXPECT_TRUE(loader()->getLoadEnable()); // restored after the slice
    loader()->update(1.0f);
    EXPECT_EQ(progress->values.back(), 100);
}

TEST_F(ElfLoaderTest, AtLeastOneNodePerFrameAndDuplicatesOfTheLastAreNotQueued) {
    // A zero budget is spent before the first load, yet one node still goes through per update.
    loader()->setLoadTimePerFrame(0);
    Node* keep = Node::create();
    auto nodes = queueNodes(2, keep);
    loader()->addNode(nodes[1]);
    EXPECT_EQ(loader()->getQueueLength(), 2u);
    loader()->addNode(nodes[0]); // not the last one: queued again
    EXPECT_EQ(loader()->getQueueLength(), 3u);
    loader()->update(1.0f);
    EXPECT_EQ(loader()->getQueueLength(), 2u);
    EXPECT_EQ(progress->values, (std::vector<int>{34})); // 100 - 200 / 3, truncated toward zero
}

TEST_F(ElfLoaderTest, NodesOnlyTheQueueHoldsAreSkippedButCounted) {
    loader()->setLoadTimePerFrame(100);
    RefPtr<Node> keep(Node::create());
    auto nodes = queueNodes(3, keep);
    // Node 1 gains a second owner and is loaded. Nodes 0 and 2 end up with the queue as sole
    // owner, so their pointers must not be used after the update.
    nodes[1]->retain();
    keep->removeAllChildren();
    // The autorelease pool still holds them; drain it so only the queue (and our retain) remain.
    step();
    int64_t before = gNow;
    loader()->update(1.0f);
    EXPECT_EQ(gNow - before, 1); // only the retained one was reloaded
    EXPECT_TRUE(nodes[1]->isImageShown());
    EXPECT_EQ(loader()->getQueueLength(), 0u);
    nodes[1]->release();
}

TEST_F(ElfLoaderTest, OptimizeLoadsVisibleNodesFirstInQueueOrder) {
    loader()->setLoadTimePerFrame(100);
    RefPtr<Node> keep(Node::create());
    Node* hiddenBranch = Node::create();
    hiddenBranch->setVisible(false);
    keep->addChild(hiddenBranch);
    std::vector<TimedNode*> order;
    auto nodes = queueNodes(5, keep, &order);
    // 0 visible, 1 hidden itself, 2 under a hidden parent, 3 visible, 4 dropped
    nodes[1]->setVisible(false);
    // The pool and the queue still hold the node between its two parents, so moving it does not
    // free it.
    nodes[2]->removeFromParentAndCleanup(false);
    hiddenBranch->addChild(nodes[2]);
    nodes[4]->removeFromParentAndCleanup(false);
    step(); // drain the pool: node 4 lives only in the queue now
    loader()->optimize();
    EXPECT_EQ(loader()->getQueueLength(), 4u);
    EXPECT_EQ(loader()->getTotal(), 4);
    loader()->update(1.0f);
    // Visible 0 and 3 precede hidden 1 and 2, oldest first in each group; without optimize() the
    // newest would go first.
    EXPECT_EQ(order, (std::vector<TimedNode*>{nodes[0], nodes[3], nodes[1], nodes[2]}));
}

TEST_F(ElfLoaderTest, CleanLoadsEverythingAndKeepsTheSwitch) {
    Node* keep = Node::create();
    std::vector<TimedNode*> order;
    auto nodes = queueNodes(3, keep, &order);
    // One call empties the queue, newest first, resets the total and tells the listener nothing.
    loader()->clean();
    EXPECT_EQ(loader()->getQueueLength(), 0u);
    EXPECT_EQ(loader()->getTotal(), 0);
    EXPECT_TRUE(loader()->getLoadEnable());
    EXPECT_EQ(order, (std::vector<TimedNode*>{nodes[2], nodes[1], nodes[0]}));
    for (auto* n : nodes) EXPECT_TRUE(n->isImageShown());
    EXPECT_TRUE(progress->values.empty());
}

TEST_F(ElfLoaderTest, LoaderNodeLoadsOneFilePerFrameInTheScene) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    step();
    ElfLoaderNode* node = ElfLoaderNode::create();
    EXPECT_EQ(node->getProgress(), 100);
    EXPECT_TRUE(node->hasCompleted());
    node->addLoad("_image/red.png");
    node->addLoad("loose.png");
    EXPECT_EQ(node->getProgress(), 0);
    auto* log = autoreleased(new ProgressLog());
    node->setListenerFunc(log, static_cast<SEL_IndexListener>(&ProgressLog::onProgress));
    scene->addChild(node);
    // Calling update() by hand makes each call one frame. After the first, the file added first is
    // cached under its path without the leading underscore, and the second is not loaded yet.
    node->update(1.0f / 60);
    EXPECT_NE(TextureCache::getInstance()->textureForKey(FileUtils::getInstance()->fullPathForFilename("image/red.png")),
              nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey(FileUtils::getInstance()->fullPathForFilename("loose.png")),
              nullptr);
    node->update(1.0f / 60);
    node->update(1.0f / 60);
    // One file of two is 50 and both are 100; the third update adds no report.
    EXPECT_EQ(log->values, (std::vector<int>{50, 100}));
    EXPECT_TRUE(node->hasCompleted());
}
