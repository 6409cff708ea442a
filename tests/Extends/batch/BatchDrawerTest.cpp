/*
 * Checks that a batch drawer gathers the framework nodes below a root, accepts them only when they
 * share one texture, and draws them in one call with the pixels of the ordinary visit. A drawer is
 * used in two steps: bind() collects the nodes and sizes the atlas, then draw() places the quads
 * from the nodes' current state. The pixel test renders one scene both ways by flipping a flag on
 * its host node and compares the frames read back.
 */
#include "ElfTestSupport.h"
#include "Golden.h"
#include "LogCapture.h"
#include "Extends/batch/BatchDrawer.h"
#include "Extends/node/ElfScene.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"

#include <functional>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

// Draws its subtree through a batch drawer when bound, the way a player node does.
class BatchHost : public ElfNode {
public:
    // If init() fails the object is deleted and null returned; otherwise it comes back
    // autoreleased, so a caller that wants to keep it must add it to a parent or retain it.
    static BatchHost* create() {
        auto* n = new BatchHost();
        if (n->init()) return autoreleased(n);
        delete n;
        return nullptr;
    }
    // Replaces the whole visit when batched, so the children are not visited one by one and the
    // drawer must already be bound to this node.
    void visit() override {
        if (batched) drawer->draw();
        else ElfNode::visit();
    }
    RefPtr<BatchDrawer> drawer{BatchDrawer::create()};
    bool batched = false;
};

class BatchDrawerTest : public elf_testing::ElfTest {
protected:
    void SetUp() override {
        ElfTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas/icons.plist");
    }
    // A null resid gives a node without a texture, which the binding tests still expect to be
    // collected.
    static ElfNode* image(const char* resid, float x = 0, float y = 0) {
        ElfNode* n = ElfNode::create();
        if (resid) n->setResid(resid);
        n->setPosition(Point(x, y));
        return n;
    }
};

} // namespace

TEST_F(BatchDrawerTest, BindNeedsFrameworkNodesOfOneTexture) {
    struct Case {
        const char* what;
        std::function<void(ElfNode* root)> build;
        bool bound;
        // Nodes expected in the list, the root not counted. A failed bind still leaves its list
        // filled: two textures give 2 nodes and no atlas. After a good bind this is also the quad
        // count, so the untextured node in the first row takes up a quad, 4 in all.
        unsigned int nodes;
    };
    const Case cases[] = {
        {"three frames of one atlas and an untextured node",
         [](ElfNode* r) {
             r->addChild(image("icon_a.png"));
             r->addChild(image("icon_b.png"));
             r->addChild(image("icon_a.png"));
             r->addChild(image(nullptr));
         },
         true, 4},
        {"no children", [](ElfNode*) {}, false, 0},
        {"framework nodes only under an engine node",
         [](ElfNode* r) {
             Node* plain = Node::create();
             plain->addChild(image("icon_a.png"));
             r->addChild(plain);
         },
         false, 0},
        {"an engine child hides only its own subtree",
         [](ElfNode* r) {
             Node* plain = Node::create();
             // Collection stops at the plain node, so this second texture is not seen and cannot
             // fail the bind.
             plain->addChild(image("red.png"));
             r->addChild(plain);
             r->addChild(image("icon_b.png"));
         },
         true, 1},
        {"two textures", [](ElfNode* r) {
             r->addChild(image("icon_a.png"));
             r->addChild(image("red.png"));
         },
         false, 2},
        {"no texture at all", [](ElfNode* r) { r->addChild(image(nullptr)); }, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElfNode* root = ElfNode::create();
        c.build(root);
        // A new drawer for each row, because a failed bind on a used one would keep its earlier
        // root and break the null check below.
        RefPtr<BatchDrawer> drawer(BatchDrawer::create());
        EXPECT_EQ(drawer->bind(root), c.bound);
        EXPECT_EQ(drawer->getNodes()->count(), c.nodes);
        if (c.bound) {
            ASSERT_NE(drawer->getTextureAtlas(), nullptr);
            EXPECT_EQ(drawer->getTextureAtlas()->getTotalQuads(), c.nodes);
            EXPECT_EQ(drawer->getRoot(), root);
            EXPECT_EQ(drawer->getShaderProgram(), root->getShaderProgram());
        } else {
            EXPECT_EQ(drawer->getTextureAtlas(), nullptr);
            EXPECT_EQ(drawer->getRoot(), nullptr);
        }
    }
    RefPtr<BatchDrawer> drawer(BatchDrawer::create());
    EXPECT_FALSE(drawer->bind(nullptr));
}

TEST_F(BatchDrawerTest, NodesAreCollectedInPreOrder) {
    ElfNode* root = ElfNode::create();
    ElfNode* a = image("icon_a.png");
    ElfNode* a1 = image("icon_b.png");
    ElfNode* a2 = image("icon_b.png");
    ElfNode* b = image("icon_a.png");
    a->addChild(a1);
    a1->addChild(a2);
    root->addChild(a);
    root->addChild(b);
    RefPtr<Array> nodes(Array::create());
    // Depth first: the whole branch of a comes before its sibling b, where a level-by-level walk
    // would give a, b, a1, a2. The root is left out.
    BatchDrawer::getAllNodes(root, nodes.get());
    ASSERT_EQ(nodes->count(), 4u);
    EXPECT_EQ(nodes->objectAtIndex(0), a);
    EXPECT_EQ(nodes->objectAtIndex(1), a1);
    EXPECT_EQ(nodes->objectAtIndex(2), a2);
    EXPECT_EQ(nodes->objectAtIndex(3), b);
}

// Rebinding reuses the atlas and grows it; a failed bind releases it and keeps
// the earlier root, which then draws nothing.
TEST_F(BatchDrawerTest, RebindingGrowsOrReleasesTheAtlas) {
    ElfNode* small = ElfNode::create();
    small->addChild(image("icon_a.png"));
    ElfNode* big = ElfNode::create();
    for (int i = 0; i < 5; ++i) big->addChild(image(i % 2 ? "icon_a.png" : "icon_b.png"));
    ElfNode* mixed = ElfNode::create();
    mixed->addChild(image("icon_a.png"));
    mixed->addChild(image("loose.png"));

    RefPtr<BatchDrawer> drawer(BatchDrawer::create());
    ASSERT_TRUE(drawer->bind(small));
    // Kept to compare addresses and read counts while the drawer stays bound; the failed bind
    // below releases the atlas, and from there on this pointer is not used.
    TextureAtlas* atlas = drawer->getTextureAtlas();
    EXPECT_EQ(atlas->getCapacity(), 1u);
    ASSERT_TRUE(drawer->bind(big));
    EXPECT_EQ(drawer->getTextureAtlas(), atlas);
    EXPECT_EQ(atlas->getTotalQuads(), 5u);
    EXPECT_GE(atlas->getCapacity(), 5u);
    ASSERT_TRUE(drawer->bind(small));
    EXPECT_EQ(atlas->getTotalQuads(), 1u);

    EXPECT_FALSE(drawer->bind(mixed));
    EXPECT_EQ(drawer->getTextureAtlas(), nullptr);
    EXPECT_EQ(drawer->getRoot(), small);
    // draw() is called here outside a stepped frame, so the running count is compared before and
    // after instead of being expected at zero.
    unsigned int before = Renderer::getInstance()->currentFrame().drawCalls;
    drawer->draw();
    EXPECT_EQ(Renderer::getInstance()->currentFrame().drawCalls, before);
}

// The batch draws exactly what the ordinary visit draws (moved, scaled,
// rotated, nested, tinted, translucent and hidden nodes, under a moved
// parent), in one call.
TEST_F(BatchDrawerTest, DrawsTheSubtreeAsTheVisitWouldInOneCall) {
    useFrame(96, 64);
    ElfScene* scene = ElfScene::create();
    ElfNode* parent = ElfNode::create();
    parent->setContentSize(Size(96, 64));
    parent->setPosition(Point(6, -4));
    scene->addChild(parent);
    BatchHost* host = BatchHost::create();
    host->setContentSize(Size(80, 48));
    host->setPosition(Point(-2, 3));
    host->setScale(1.25f);
    parent->addChild(host);
    ElfNode* a = image("icon_a.png", -24, 8);
    ElfNode* b = image("icon_b.png", 10, -6);
    b->setRotation(30);
    b->setScale(1.5f);
    ElfNode* c = image("icon_a.png", 4, 4);
    c->setColor(Color3B(255, 128, 0));
    c->setOpacity(160);
    ElfNode* hidden = image("icon_b.png", 20, 16);
    hidden->setVisible(false);
    hidden->addChild(image("icon_a.png"));
    host->addChild(a);
    host->addChild(b);
    b->addChild(c);
    host->addChild(hidden);
    host->addChild(image(nullptr));
    Director::getInstance()->runWithScene(scene);
    step(2);
    int w = 0, h = 0;
    auto visited = readFrame(&w, &h);

    ASSERT_TRUE(host->drawer->bind(host));
    // a, b, c, hidden, the child of hidden and the untextured node: binding does not look at
    // visibility, so hidden nodes have to be dealt with at draw time.
    EXPECT_EQ(host->drawer->getNodes()->count(), 6u);
    host->batched = true;
    step(2);
    EXPECT_EQ(Renderer::getInstance()->lastFrame().drawCalls, 1u);
    auto batched = readFrame(&w, &h);
    size_t differing = 0;
    // Each element may differ by up to 2: 200 against 202 passes, 203 counts.
    for (size_t i = 0; i < batched.size(); ++i)
        if (std::abs(int(batched[i]) - int(visited[i])) > 2) ++differing;
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(testing_support::matchesGolden("batch_drawer_subtree", batched, w, h));

    // Nodes moved after binding are placed afresh on every draw.
    a->setPosition(Point(-30, -12));
    // The reference is rendered again after the move, then the batch without a new bind(). This
    // comparison is exact, with no tolerance.
    host->batched = false;
    step(2);
    auto movedVisited = readFrame(&w, &h);
    host->batched = true;
    step(2);
    EXPECT_EQ(readFrame(&w, &h), movedVisited);

    host->setVisible(false);
    step();
    EXPECT_EQ(Renderer::getInstance()->lastFrame().drawCalls, 0u);
}

TEST_F(BatchDrawerTest, ARootWithoutAProgramIsAnAssertion) {
    ElfNode* root = ElfNode::create();
    root->addChild(image("icon_a.png"));
    RefPtr<BatchDrawer> drawer(BatchDrawer::create());
    ASSERT_TRUE(drawer->bind(root));
    // Removed after binding, so draw() has to check the program itself. Execution goes on after
    // the call, so the assertion is a log line here and does not abort.
    root->setShaderProgram(nullptr);
    LogCapture log;
    drawer->draw();
    EXPECT_TRUE(log.contains("No shader program set for this batch"));
}
