/*
 * Checks the order in which a 3D node visits its children, the depth-test state they see, and the
 * perspective a 3D layer applies. Most tests call visit() directly on a node whose children are
 * probes that write to a log and draw nothing, so they need no frame. The last test renders a
 * turned card and a flat sibling, then measures their red pixels against sizes worked out from the
 * eye distance.
 */
#include "ElfTestSupport.h"
#include "Golden.h"
#include "Extends/node/Elf3DLayer.h"
#include "Extends/node/Elf3DNode.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include <string>
#include <vector>

using namespace engine;
using namespace elf;

namespace {

// Records the order children are visited in, and the depth test they see.
class Probe : public ElfNode {
public:
    // The log is borrowed, not owned: the vector must still exist whenever the probe is visited.
    // The probe is autoreleased, so it lives on only if a parent or a RefPtr retains it.
    static Probe* create(const std::string& name, std::vector<std::string>* log, float z = 0) {
        auto* p = new Probe();
        p->init();
        p->_label = name;
        p->_log = log;
        p->setVertexZ(z);
        return autoreleased(p);
    }
    // The base visit() is deliberately not called, so a probe draws nothing and its own children
    // are not walked.
    void visit() override {
        _log->push_back(_label);
        depthSeen = gl::isDepthTestEnabled();
    }
    bool depthSeen = false;

private:
    std::string _label;
    std::vector<std::string>* _log = nullptr;
};

class Elf3DNodeTest : public elf_testing::ElfTest {
protected:
    static std::string joined(const std::vector<std::string>& v) {
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : " ") + x;
        return s;
    }
    // The pixel is packed with red in the top byte, then green and blue; alpha is ignored. The
    // loose limits accept edge pixels that are slightly blended.
    static bool isRed(uint32_t c) { return (c >> 24) > 200 && ((c >> 16) & 0xff) < 60 && ((c >> 8) & 0xff) < 60; }
};

} // namespace

TEST_F(Elf3DNodeTest, Defaults) {
    Elf3DNode* n = Elf3DNode::create();
    EXPECT_EQ(n->getRotateX(), 0);
    EXPECT_EQ(n->getRotateY(), 0);
    EXPECT_EQ(n->getScaleZ(), 1);
    EXPECT_TRUE(n->getDrawOrdianlByZ());
    EXPECT_FALSE(n->getUseDepthTest());
}

TEST_F(Elf3DNodeTest, ChildrenDrawByVertexZStablyAndBackwardsUnderTheDepthTest) {
    std::vector<std::string> order;
    Elf3DNode* n = Elf3DNode::create();
    n->addChild(Probe::create("first", &order, 5));
    n->addChild(Probe::create("second", &order, -2));
    n->addChild(Probe::create("third", &order, 5));
    n->visit();
    // Ascending vertex z puts -2 first, and the two children at 5 keep their order of arrival.
    // With the depth test the whole list is reversed, ties included, which is why "third" comes
    // before "first" below.
    EXPECT_EQ(joined(order), "second first third");
    order.clear();
    n->setUseDepthTest(true);
    n->visit();
    EXPECT_EQ(joined(order), "third first second");
    // Off: the engine's z order (then order of arrival), vertex z ignored.
    order.clear();
    n->setDrawOrdianlByZ(false);
    // Index 0 is still "first": drawing by vertex z has not rearranged the child array itself.
    // Raising that child to z order 1 puts it last.
    n->reorderChild(static_cast<Node*>(n->getChildren()->objectAtIndex(0)), 1);
    n->visit();
    EXPECT_EQ(joined(order), "second third first");
}

TEST_F(Elf3DNodeTest, HiddenOrTransparentNodesDrawNoChildren) {
    std::vector<std::string> order;
    Elf3DNode* n = Elf3DNode::create();
    n->addChild(Probe::create("child", &order));
    n->setVisible(false);
    n->visit();
    n->setVisible(true);
    n->setOpacity(0);
    n->visit();
    EXPECT_TRUE(order.empty());
    // Only an opacity of exactly 0 skips the subtree; the lowest nonzero value already draws it.
    n->setOpacity(1);
    n->visit();
    EXPECT_EQ(joined(order), "child");
}

TEST_F(Elf3DNodeTest, DepthTestIsSwitchedForTheSubtreeAndRestored) {
    std::vector<std::string> order;
    Elf3DNode* n = Elf3DNode::create();
    Probe* p = Probe::create("p", &order);
    n->addChild(p);
    // All four pairs are tried, so the node must turn the test off for its children as well as on,
    // and put back whichever state it found.
    for (bool before : {false, true})
        for (bool use : {false, true}) {
            gl::enableDepthTest(before);
            n->setUseDepthTest(use);
            n->visit();
            EXPECT_EQ(p->depthSeen, use) << before << use;
            EXPECT_EQ(gl::isDepthTestEnabled(), before) << before << use;
        }
    // The depth test is global GL state and would otherwise carry over into the next test.
    gl::enableDepthTest(false);
}

TEST_F(Elf3DNodeTest, AChildRemovedDuringTheWalkIsStillSafe) {
    // A child whose visit removes its sibling and itself: the walk goes on over
    // what it took at the start.
    struct Remover : public ElfNode {
        void visit() override {
            if (getParent()) {
                // Removing the children clears this node's own link to the parent, so the parent
                // is held in a local reference for the length of the call.
                RefPtr<Node> parent(getParent());
                parent->removeAllChildren();
            }
            ++visits;
        }
        int visits = 0;
    };
    Elf3DNode* n = Elf3DNode::create();
    auto* a = autoreleased(new Remover());
    a->init();
    auto* b = autoreleased(new Remover());
    b->init();
    b->setVertexZ(1);
    n->addChild(a);
    n->addChild(b);
    // These references keep both nodes alive after the parent drops them, so their counters can be
    // read below.
    RefPtr<Remover> keepA(a), keepB(b);
    n->visit();
    // The first visit empties the parent, yet the second child is still visited; it finds no
    // parent and only counts itself.
    EXPECT_EQ(a->visits + b->visits, 2);
    EXPECT_EQ(n->getChildrenCount(), 0u);
}

TEST_F(Elf3DNodeTest, LayerPerspectiveTakesTheWindowsAspect) {
    useFrame(960, 640);
    Elf3DLayer* layer = Elf3DLayer::create();
    Perspective start = layer->getPerspective();
    EXPECT_FLOAT_EQ(start.fovy, 60);
    EXPECT_FLOAT_EQ(start.aspect, 1.5f);
    EXPECT_FLOAT_EQ(start.zNear, 0.1f);
    EXPECT_FLOAT_EQ(start.zFar, Director::getInstance()->getZEye() * 2);
    // The aspect argument of 99 is disregarded: the layer keeps the window's 960 / 640 = 1.5.
    layer->setPerspective(45, 99, 1, 1000);
    Perspective p = layer->getPerspective();
    EXPECT_FLOAT_EQ(p.fovy, 45);
    EXPECT_FLOAT_EQ(p.aspect, 1.5f);
    EXPECT_FLOAT_EQ(p.zNear, 1);
    EXPECT_FLOAT_EQ(p.zFar, 1000);
    // A copy: changing it leaves the layer alone.
    p.fovy = 10;
    EXPECT_FLOAT_EQ(layer->getPerspective().fovy, 45);
}

TEST_F(Elf3DNodeTest, ATurnedCardInPerspectiveAndASiblingDrawnFlatAfterIt) {
    useFrame(960, 640);
    Scene* scene = Scene::create();
    Node* root = Node::create(); // zero-sized: framework positions are window points
    scene->addChild(root);
    Elf3DLayer* layer = Elf3DLayer::create();
    float zeye = Director::getInstance()->getZEye();
    // The eye stands over the middle of the window and looks straight at the plane z = 0, so an
    // unturned point on that plane lands on its own window point.
    layer->getCamera()->setEyeXYZ(480, 320, zeye);
    layer->getCamera()->setCenterXYZ(480, 320, 0);
    root->addChild(layer);
    Elf3DNode* card = Elf3DNode::create();
    card->setResid("red.png");
    // The picture is 20 x 10, so the factor is 10 and the card measures 200 x 100.
    card->setScale(200 / card->getContentSize().width);
    card->setPosition(Point(480, 320));
    card->setRotateY(60);
    layer->addChild(card);
    ElfNode* flat = ElfNode::create();
    flat->setResid("red.png");
    flat->setScale(40 / flat->getContentSize().width);
    flat->setPosition(Point(100, 100));
    root->addChild(flat);
    Director::getInstance()->runWithScene(scene);
    step(2);

    int w = 0, h = 0;
    std::vector<uint8_t> px = readFrame(&w, &h);
    // Rows of the frame count from the top, so framework heights are turned round as 640 - y in
    // the checks at the end.
    auto red = [&](int x, int y) {
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        return isRed(testing_support::rgba(p[0], p[1], p[2], p[3]));
    };
    // Seen at 60° the 200 × 100 card is about half as wide, and its nearer
    // edge is taller than its farther one.
    int left = -1, right = -1;
    for (int x = 300; x < 660; ++x)
        if (red(x, 320)) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    // Half the card, 100, turned by 60 degrees reaches 50 sideways and 86.6 in depth. With the eye
    // at 553.3 the near edge lands 59.3 from the middle and the far one 43.2, together about 102.
    // The unequal halves also move the midpoint by about 8.
    EXPECT_NEAR(right - left + 1, 102, 4);
    EXPECT_NEAR((left + right) / 2.0, 480, 12);
    auto columnHeight = [&](int x) {
        int n = 0;
        for (int y = 150; y < 490; ++y) n += red(x, y);
        return n;
    };
    // Measured 3 pixels inside each end, clear of the blended edge columns. The near side should
    // be about 119 high and the far side about 86.
    int hl = columnHeight(left + 3), hr = columnHeight(right - 3);
    EXPECT_GT(std::abs(hl - hr), 10) << hl << " " << hr;
    EXPECT_NEAR(std::max(hl, hr), 100 * 553.3 / (553.3 - 86.6), 8);
    // The sibling after the layer is in the flat projection again.
    EXPECT_TRUE(red(100, 640 - 100));
    // The flat picture is 40 x 20 around (100, 100), so it reaches x = 120 and y = 110. Points
    // just inside and just outside those edges would shift if the layer's perspective were still
    // in force.
    EXPECT_TRUE(red(118, 640 - 108));
    EXPECT_FALSE(red(124, 640 - 100));
    EXPECT_FALSE(red(100, 640 - 114));
    EXPECT_FALSE(gl::isDepthTestEnabled());
}
