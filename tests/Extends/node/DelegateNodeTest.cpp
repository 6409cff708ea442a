#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/node/DelegateDrawNode.h"
#include "Extends/node/ElfDelegateNode.h"
#include "Extends/node/ElfScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"

using namespace engine;
using namespace elf;
using testing_support::rgba;

namespace {

class DelegateNodeTest : public elf_testing::ElfTest {};

ElfNode* redPicture() {
    ElfNode* n = ElfNode::create();
    n->setResid("red.png"); // 20 x 10, opaque red
    return n;
}

} // namespace

TEST_F(DelegateNodeTest, TheDelegateGivesTheSizeAndTakesTheNewOne) {
    ElfDelegateNode* node = ElfDelegateNode::create();
    node->setContentSize(Size(7, 7));
    ElfNode* picture = redPicture();
    picture->setPosition(Point(30, 40));
    picture->setAnchorPoint(Point(0.5f, 0.5f));
    node->setDelegateNode(picture);
    EXPECT_EQ(picture->getEnginePosition(), Point(0, 0));
    EXPECT_EQ(picture->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(node->getContentSize(), Size(20, 10));

    node->setContentSize(Size(50, 30));
    EXPECT_EQ(picture->getContentSize(), Size(50, 30));
    EXPECT_EQ(node->getContentSize(), Size(50, 30));

    // A delegate that changes size by itself is taken up on request, and the
    // delegate is not resized again.
    picture->setContentSize(Size(12, 8));
    node->updateDelegateNodeContentSize();
    EXPECT_EQ(node->getContentSize(), Size(12, 8));
    EXPECT_EQ(node->getAnchorPointInPoints(), Point(6, 4));

    node->setDelegateNode(nullptr);
    EXPECT_EQ(node->getDelegateNode(), nullptr);
    EXPECT_EQ(node->getContentSize(), Size(12, 8));
    // Its own picture is never shown.
    node->setResid("red.png");
    EXPECT_STREQ(node->getResid(), "nil");
}

TEST_F(DelegateNodeTest, DelegateDrawNodeLeavesTheDelegateAsItIs) {
    DelegateDrawNode* proxy = DelegateDrawNode::create();
    ElfNode* picture = redPicture();
    picture->setPosition(Point(30, 40));
    proxy->setDelegateNode(picture);
    EXPECT_EQ(picture->getPosition(), Point(30, 40));
    EXPECT_EQ(picture->getAnchorPoint(), Point(0.5f, 0.5f));
    proxy->setContentSize(Size(50, 50));
    EXPECT_EQ(picture->getContentSize(), Size(20, 10));
    EXPECT_EQ(proxy->getContentSize(), Size(20, 10)); // the delegate's, as for every delegate node
    proxy->setColor(Color3B(0, 0, 255));
    EXPECT_EQ(picture->getDisplayedColor(), Color3B(255, 255, 255));
}

// The delegate of a proxy lives elsewhere: the proxy going away must not take
// the delegate's children with it. A plain delegate node owns its delegate's parts.
TEST_F(DelegateNodeTest, OnlyTheOwningKindRemovesTheDelegatesChildren) {
    RefPtr<ElfNode> shown = redPicture();
    shown->addChild(ElfNode::create());
    {
        RefPtr<DelegateDrawNode> proxy = DelegateDrawNode::create();
        proxy->setDelegateNode(shown.get());
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(shown->getChildrenCount(), 1u);
    EXPECT_EQ(shown->retainCount(), 1u);

    {
        RefPtr<ElfDelegateNode> owner = ElfDelegateNode::create();
        owner->setDelegateNode(shown.get());
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(shown->getChildrenCount(), 0u);
}

TEST_F(DelegateNodeTest, ADelegateThatWouldDrawItsOwnDrawerIsRefused) {
    ElfScene* scene = ElfScene::create();
    ElfNode* outer = ElfNode::create();
    DelegateDrawNode* proxy = DelegateDrawNode::create();
    outer->addChild(proxy);
    scene->addChild(outer);
    ElfNode* picture = redPicture();
    proxy->setDelegateNode(picture);
    {
        testing_support::LogCapture log;
        proxy->setDelegateNode(proxy);
        proxy->setDelegateNode(outer);
        EXPECT_EQ(log.count("cannot draw itself or an ancestor"), 2);
    }
    EXPECT_EQ(proxy->getDelegateNode(), picture);

    // The tree changes afterwards: the delegate becomes an ancestor. Drawing
    // skips it rather than recursing without end.
    DelegateDrawNode* other = DelegateDrawNode::create();
    ElfNode* holder = ElfNode::create();
    other->setDelegateNode(holder);
    holder->addChild(other);
    scene->addChild(holder);
    // Two proxies drawing each other.
    DelegateDrawNode* a = DelegateDrawNode::create();
    DelegateDrawNode* b = DelegateDrawNode::create();
    a->setDelegateNode(b);
    b->setDelegateNode(a);
    scene->addChild(a);
    scene->addChild(b);
    Director::getInstance()->runWithScene(scene);
    step(2);
    // Delegates are retained: the cycles made here are the caller's to break.
    other->setDelegateNode(nullptr);
    a->setDelegateNode(nullptr);
}

// A proxy draws the turning picture a second time at its own place; a delegate
// node draws its delegate at its own corner in its own colour.
TEST_F(DelegateNodeTest, DrawsTheDelegateInItsOwnSpace) {
    useFrame(96, 32);
    ElfScene* scene = ElfScene::create();
    ElfNode* original = redPicture();
    original->setPosition(Point(-30, 0)); // centre at window x 18
    scene->addChild(original);
    DelegateDrawNode* proxy = DelegateDrawNode::create();
    proxy->setDelegateNode(original);
    // The delegate's engine position (18 - 0.5*... ) is taken from the
    // proxy's bottom-left corner: put that corner 40 points to the right of
    // the original's parent's origin.
    proxy->setAnchorPoint(Point(0, 0));
    scene->addChild(proxy);
    proxy->setPosition(Point(40 - 48, -16));

    ElfDelegateNode* owner = ElfDelegateNode::create();
    owner->setDelegateNode(redPicture());
    owner->setContentSize(Size(10, 10));
    owner->setColor(Color3B(0, 255, 255)); // red x cyan: black
    owner->setPosition(Point(37, 0));
    scene->addChild(owner);
    Director::getInstance()->runWithScene(scene);
    step(2);

    EXPECT_EQ(pixelAt(18, 16), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(58, 16), rgba(255, 0, 0));
    EXPECT_EQ(pixelAt(38, 16), rgba(0, 0, 0));
    // The owned delegate is tinted: nothing red where it sits.
    EXPECT_EQ(pixelAt(85, 16), rgba(0, 0, 0));
    EXPECT_EQ(pixelAt(80, 16), rgba(0, 0, 0));
    // Opacity cascades too.
    owner->setColor(Color3B(255, 255, 255));
    step(1);
    EXPECT_EQ(pixelAt(85, 16), rgba(255, 0, 0));
    owner->setOpacity(0);
    step(1);
    EXPECT_EQ(pixelAt(85, 16), rgba(0, 0, 0));
}
