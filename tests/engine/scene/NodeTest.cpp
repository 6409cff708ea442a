/*
 * Checks how nodes order, own, visit and place their children, and which hooks run as scenes come
 * and go. Most tests work on trees that are not on screen. The last two hand a Scene to the
 * Director and call step() before looking at the outcome. Nodes from create() start with one
 * reference held by the autorelease pool, and the tests that count references or detach children
 * depend on it.
 */
#include "GLFixture.h"
#include "LogCapture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Director.h"

using namespace engine;
using namespace testing_support;

class NodeTest : public GLTest {};

// Sorts first, because the child array is read directly and its order counts as draw order only
// after sorting.
static std::vector<int> tagsInDrawOrder(Node* parent) {
    parent->sortAllChildren();
    std::vector<int> tags;
    for (auto& c : *parent->getChildren()) tags.push_back(static_cast<Node*>(c.get())->getTag());
    return tags;
}

TEST_F(NodeTest, EqualZOrderKeepsOrderOfArrival) {
    Node* root = Node::create();
    // tag = arrival index; z alternates so sorting must interleave without reordering equals
    const int zs[] = {1, 0, 1, -1, 0, 1, -1};
    for (int i = 0; i < 7; ++i) root->addChild(Node::create(), zs[i], i);
    // Tags 3 and 6 have z -1, tags 1 and 4 have z 0, and tags 0, 2 and 5 have z 1; within each
    // group the tags still rise.
    EXPECT_EQ(tagsInDrawOrder(root), (std::vector<int>{3, 6, 1, 4, 0, 2, 5}));
    // Reordering moves a child to the end of its new z group.
    root->reorderChild(root->getChildByTag(1), 1);
    EXPECT_EQ(tagsInDrawOrder(root), (std::vector<int>{3, 6, 4, 0, 2, 5, 1}));
}

TEST_F(NodeTest, ChildrenRetainedAndReleased) {
    Node* parent = Node::create();
    Node* child = Node::create();
    EXPECT_EQ(child->retainCount(), 1u); // the pool's reference
    parent->addChild(child);
    EXPECT_EQ(child->retainCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);
    parent->removeChild(child, true);
    EXPECT_EQ(child->getParent(), nullptr);
    // The pool's reference is what keeps the child valid after its parent lets go, so it can still
    // be examined here.
    EXPECT_EQ(child->retainCount(), 1u);
    EXPECT_EQ(parent->getChildByTag(12345), nullptr);
}

TEST_F(NodeTest, AddingANullOrParentedChildAssertsAndKeepsTree) {
    LogCapture logs;
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(nullptr);
    // The failed assertion is only logged and execution goes on, so the rest of the test can run.
    EXPECT_TRUE(logs.contains("Assert failed: Argument must be non-nil"));
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    // The second addChild is refused outright: the child is not moved, and b stays empty.
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

// Counts its visits; the first one can clear its parent's children.
struct ClearingVisitor : Node {
    Node* clears = nullptr;
    int* visits = nullptr;
    void visit() override {
        ++*visits;
        if (clears) {
            Node* parent = clears;
            // Reset before the call, so the clearing happens once even if this node is visited
            // again.
            clears = nullptr;
            parent->removeAllChildrenWithCleanup(true);
        }
        // By now the node may be detached from its parent, so something other than the parent must
        // keep it alive until visit() returns.
        Node::visit();
    }
};

TEST_F(NodeTest, ChildClearingItsParentDuringTheVisitEndsTheWalk) {
    // Declared before root and so destroyed after it. The children stay alive through the whole
    // visit, although the parent drops them in the middle of it.
    AutoreleasePool pool; // frees the children once they are detached
    RefPtr<Node> root(Node::create());
    int visits = 0;
    auto* first = autoreleased(new ClearingVisitor());
    first->visits = &visits;
    first->clears = root.get();
    root->addChild(first, -1); // before the parent's own draw
    for (int i = 0; i < 3; ++i) {
        auto* later = autoreleased(new ClearingVisitor());
        later->visits = &visits;
        // The z values are 0, 1 and 0, so all three come after the clearing child, and a walk that
        // continued would raise the count above 1.
        root->addChild(later, i % 2);
    }
    // Kept for comparison after the visit: a walk in progress may still refer to this array, so
    // clearing must not swap it for another.
    Array* children = root->getChildren();
    root->visit();
    EXPECT_EQ(visits, 1) << "detached children were visited";
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(root->getChildren(), children) << "the array is emptied in place";
}

TEST_F(NodeTest, TransformsAndPointConversion) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 50));
    parent->setAnchorPoint(Point(0.5f, 0.5f));
    parent->setPosition(Point(200, 100));
    parent->setScale(2);
    parent->setRotation(90); // clockwise
    Node* child = Node::create();
    child->setPosition(Point(10, 0));
    parent->addChild(child);

    // Parent's local origin sits at (200,100) - R*S*(50,25).
    Point origin = parent->convertToWorldSpace(Point(0, 0));
    // The anchor offset (50,25) doubles to (100,50), and a clockwise quarter turn maps (x,y) to
    // (y,-x), giving (50,-100). Subtracted from (200,100), that leaves the origin at (150,200).
    EXPECT_NEAR(origin.x, 200 - 50, 1e-3);
    EXPECT_NEAR(origin.y, 100 + 100, 1e-3);
    // A local +x step of 10 points goes down the screen by 20 after scale 2 and a clockwise quarter turn.
    Point p = parent->convertToWorldSpace(Point(10, 0));
    EXPECT_NEAR(p.x, origin.x, 1e-3);
    EXPECT_NEAR(p.y, origin.y - 20, 1e-3);
    Point back = parent->convertToNodeSpace(p);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // AR variants measure from the anchor.
    Point ar = parent->convertToNodeSpaceAR(parent->convertToWorldSpace(Point(50, 25)));
    // (50,25) is the anchor itself in local points, half of 100 by 50, so measured from the anchor
    // it is zero.
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);
    // World transform of the child composes both.
    Point c = child->convertToWorldSpace(Point(0, 0));
    // The child sits at (10,0) in its parent, so its own origin must land on the point p computed
    // above.
    EXPECT_NEAR(c.x, p.x, 1e-3);
    EXPECT_NEAR(c.y, p.y, 1e-3);
}

TEST_F(NodeTest, IgnoreAnchorPointAndBoundingBox) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Point(0.5f, 0.5f));
    n->setPosition(Point(100, 100));
    Rect bb = n->boundingBox();
    // The box starts at the position less the anchor's share of the size: 100 - 0.5 * 40 = 80 and
    // 100 - 0.5 * 20 = 90.
    EXPECT_FLOAT_EQ(bb.origin.x, 80);
    EXPECT_FLOAT_EQ(bb.origin.y, 90);
    // From here the position means the lower left corner, so the box moves to (100,100) and keeps
    // its size.
    n->ignoreAnchorPointForPosition(true);
    bb = n->boundingBox();
    EXPECT_FLOAT_EQ(bb.origin.x, 100);
    EXPECT_FLOAT_EQ(bb.origin.y, 100);
    EXPECT_FLOAT_EQ(bb.size.width, 40);
}

// Each hook logs first and then passes on to Node's version, so recording replaces none of the
// normal handling.
struct HookRecorder : Node {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void onEnter() override { log->push_back(name + ".enter"); Node::onEnter(); }
    void onEnterTransitionDidFinish() override { log->push_back(name + ".enterFinished"); Node::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { log->push_back(name + ".exitStarted"); Node::onExitTransitionDidStart(); }
    void onExit() override { log->push_back(name + ".exit"); Node::onExit(); }
    void cleanup() override { log->push_back(name + ".cleanup"); Node::cleanup(); }
};

TEST_F(NodeTest, LifecycleHooksFollowTheRunningScene) {
    // Declared before the child, which writes through a pointer to it, so the log outlives the
    // recorder.
    std::vector<std::string> log;
    RefPtr<HookRecorder> child(autoreleased(new HookRecorder()));
    child->log = &log;
    child->name = "child";
    Scene* scene = Scene::create();
    scene->addChild(child);
    // Joining a scene that is not running fires no hooks; they wait until the scene itself is
    // entered.
    EXPECT_TRUE(log.empty());
    Director::getInstance()->runWithScene(scene);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"child.enter", "child.enterFinished"}));
    EXPECT_TRUE(child->isRunning());
    log.clear();
    scene->removeChild(child, true);
    // Removing from a running scene walks the exit hooks in order, and cleanup comes last because
    // true was passed.
    EXPECT_EQ(log, (std::vector<std::string>{"child.exitStarted", "child.exit", "child.cleanup"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, SceneReplacementReleasesTheOldScene) {
    Director* d = Director::getInstance();
    // Held by a RefPtr so the old scene can still be questioned after the Director has let it go.
    RefPtr<Scene> first = Scene::create();
    d->runWithScene(first);
    step();
    EXPECT_EQ(d->getRunningScene(), first.get());
    Scene* second = Scene::create();
    d->replaceScene(second);
    step();
    EXPECT_EQ(d->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->retainCount(), 1u); // only our RefPtr left
    d->pushScene(Scene::create());
    step();
    // Pushing keeps the second scene underneath instead of releasing it, which is why popping can
    // make it the running scene again.
    EXPECT_EQ(d->getSceneStackSize(), 2u);
    d->popScene();
    step();
    EXPECT_EQ(d->getRunningScene(), second);
}
