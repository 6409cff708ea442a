/*
 * Checks the static NodeHelper calls that scripts and game code use to reach nodes by tag, by
 * index or by screen position. Small trees are built by hand, changed through the helper and read
 * back from the nodes themselves. Two conventions run through the expectations: a tag shares its
 * integer with flag bits, and an ElfNode's position is measured from the centre of its parent.
 * Null nodes, wrong types and missing children are expected to give a neutral result instead of a
 * crash.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/node/ElfScene.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;
using testing_support::LogCapture;

class NodeHelperTest : public ElfTest {};

TEST_F(NodeHelperTest, UserTagsKeepTheTouchFlagBits) {
    struct Case {
        int oldTag, newTag, stored, userTag;
    };
    // The low 17 bits (0x1FFFF) hold the user's tag and the three bits above them (0xE0000) hold
    // flags, which a new tag must not disturb: 0x20007 set to 9 becomes 0x20009 and reads back as
    // 9. Since -1 has every bit set, masking it would invent all three flags, so negative tags are
    // handled apart.
    const Case cases[] = {
        {0, 5, 5, 5},
        {0x20000 | 7, 9, 0x20000 | 9, 9},
        {0xE0000 | 0x1FFFF, 3, 0xE0000 | 3, 3},
        {-1, 12, 12, 12}, // a negative old tag has no flags
        {0x40000, 0x1FFFF, 0x40000 | 0x1FFFF, 0x1FFFF},
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        n->setTag(c.oldTag);
        NodeHelper::setNodeTag(n, c.newTag);
        EXPECT_EQ(n->getTag(), c.stored) << std::hex << c.oldTag;
        EXPECT_EQ(NodeHelper::getNodeTag(n), c.userTag);
    }
    EXPECT_EQ(NodeHelper::getNodeTag(nullptr), -1);

    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    // Both children have user tag 4 once the flag is masked off, and the first one added is
    // returned.
    a->setTag(0x80000 | 4);
    b->setTag(4);
    parent->addChild(a);
    parent->addChild(b);
    EXPECT_EQ(NodeHelper::getChildByTag(parent, 4), a);
    EXPECT_EQ(NodeHelper::getChildByTag(parent, 5), nullptr);
    EXPECT_EQ(NodeHelper::getChildByTag(nullptr, 4), nullptr);
    // Capturing starts here so that the message can only come from the lookup of -1.
    LogCapture logs;
    EXPECT_EQ(NodeHelper::getChildByTag(parent, -1), nullptr);
    EXPECT_TRUE(logs.contains("Invalid tag"));
}

TEST_F(NodeHelperTest, ChildrenByIndex) {
    ElfNode* parent = ElfNode::create();
    parent->setContentSize(Size(100, 100));
    ElfNode* a = ElfNode::create();
    Node* plain = Node::create();
    parent->addChild(a);
    parent->addChild(plain);
    EXPECT_EQ(NodeHelper::getChildByIndex(parent, 0), a);
    EXPECT_EQ(NodeHelper::getChildByIndex(parent, 1), plain);
    EXPECT_EQ(NodeHelper::getChildByIndex(parent, 2), nullptr);
    EXPECT_EQ(NodeHelper::getChildByIndex(parent, -1), nullptr);
    EXPECT_EQ(NodeHelper::getChildByIndex(nullptr, 0), nullptr);

    // The offset counts from the parent's centre at (50, 50), so (10, -10) becomes (60, 40) in
    // engine coordinates.
    NodeHelper::setChildCenter(parent, 0, 10, -10);
    EXPECT_EQ(a->getPosition(), Point(10, -10));
    EXPECT_EQ(a->getEnginePosition(), Point(60, 40));
    NodeHelper::setChildScale(parent, 0, 2, 3);
    NodeHelper::setChildRotate(parent, 0, 45);
    NodeHelper::setChildAnchor(parent, 0, 0, 1);
    NodeHelper::setChildSize(parent, 0, 7, 8);
    NodeHelper::setChildVisible(parent, 0, false);
    EXPECT_FLOAT_EQ(a->getScaleX(), 2);
    EXPECT_FLOAT_EQ(a->getScaleY(), 3);
    EXPECT_FLOAT_EQ(a->getRotation(), 45);
    EXPECT_EQ(a->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(a->getContentSize(), Size(7, 8));
    EXPECT_FALSE(a->isVisible());

    // Channels are scaled by 255 and truncated: 0.5 gives 127.5 and then 127, and 0.25 gives 63.75
    // and then 63.
    NodeHelper::setChildColor(parent, 0, 1, 0.5f, 0.25f, 0.5f);
    EXPECT_EQ(a->getColor(), Color3B(255, 127, 63));
    EXPECT_EQ(a->getOpacity(), 127);
    NodeHelper::setChildAlpha(parent, 0, 1.0f);
    EXPECT_EQ(a->getOpacity(), 255);
    NodeHelper::setChildBlendFunc(parent, 0, GL_ONE, GL_ZERO);
    EXPECT_EQ(a->getBlendFunc(), (BlendFunc{GL_ONE, GL_ZERO}));
    // Sprite-only calls leave plain nodes and missing indices alone.
    NodeHelper::setChildAlpha(parent, 1, 0.0f);
    NodeHelper::setChildColor(parent, 5, 0, 0, 0, 0);
    NodeHelper::setChildText(parent, 0, "text");

    // The image is 10 x 10 and its frame is cached under the resid. An unknown resid afterwards
    // leaves the old picture in place.
    NodeHelper::setChildResid(parent, 0, "loose.png");
    EXPECT_EQ(a->getTextureRect().size, Size(10, 10));
    EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName("loose.png"), nullptr);
    NodeHelper::setChildResid(parent, 0, "not-there.png");
    EXPECT_EQ(a->getTextureRect().size, Size(10, 10));
}

TEST_F(NodeHelperTest, ConversionsAndVisibility) {
    ElfNode* node = ElfNode::create();
    Scene* scene = Scene::create();
    RefPtr<Array> notANode(Array::create());
    // Each conversion checks the real type and returns null on a mismatch, so callers can probe an
    // object of unknown kind.
    EXPECT_EQ(NodeHelper::toCCNode(node), node);
    EXPECT_EQ(NodeHelper::toCCNode(notANode), nullptr);
    EXPECT_EQ(NodeHelper::toCCSprite(node), node);
    EXPECT_EQ(NodeHelper::toCCSprite(scene), nullptr);
    EXPECT_EQ(NodeHelper::toCCScene(scene), scene);
    EXPECT_EQ(NodeHelper::toElfNode(node), node);
    EXPECT_EQ(NodeHelper::toElfNode(scene), nullptr);
    EXPECT_EQ(NodeHelper::toButtonNode(node), nullptr);

    Node* top = Node::create();
    Node* mid = Node::create();
    top->addChild(mid);
    mid->addChild(node);
    EXPECT_TRUE(NodeHelper::isRealeVisible(node));
    // The node's own flag stays true here; hiding a grandparent is enough to make it count as not
    // visible.
    top->setVisible(false);
    EXPECT_FALSE(NodeHelper::isRealeVisible(node));
    EXPECT_FALSE(NodeHelper::isRealeVisible(nullptr));
}

TEST_F(NodeHelperTest, ScreenPositions) {
    ElfScene* scene = ElfScene::create(); // 480 x 320
    ElfNode* box = ElfNode::create();
    box->setContentSize(Size(100, 50));
    box->setScale(2);
    box->setPosition(Point(-40, 10));
    scene->addChild(box);
    ElfNode* item = ElfNode::create();
    item->setContentSize(Size(10, 10));
    item->setPosition(Point(5, 5));
    box->addChild(item);

    // The scene's centre is (240, 160), so the box lands at (200, 170). The item's offset of 5 is
    // doubled by the scale of the box, which puts it at (210, 180).
    Point boxCentre(240 - 40, 160 + 10);
    EXPECT_EQ(NodeHelper::getPositionInScreen(box), boxCentre);
    EXPECT_EQ(NodeHelper::getPositionInScreen(item), Point(boxCentre.x + 10, boxCentre.y + 10));
    EXPECT_EQ(NodeHelper::getPositionInScene(item), Point(boxCentre.x + 10, boxCentre.y + 10));
    EXPECT_EQ(NodeHelper::getPositionInScreen(nullptr), Point());
    EXPECT_EQ(NodeHelper::getPositionInScene(scene), Point());

    // The reverse trip divides by the scale of the parent: 20 screen units to the left of the box
    // centre become -10 in the item's own position.
    NodeHelper::setPositionInScreen(item, Point(boxCentre.x - 20, boxCentre.y));
    EXPECT_EQ(item->getPosition(), Point(-10, 0));
    EXPECT_EQ(NodeHelper::getPositionInScreen(item), Point(boxCentre.x - 20, boxCentre.y));
    NodeHelper::setPositionInScreen(scene, Point(1, 1)); // no parent: nothing
    EXPECT_EQ(scene->getPosition(), Point());

    // The box spans 100..300 by 120..220 on screen; the border is outside.
    EXPECT_TRUE(NodeHelper::isScreenPosInNode(box, 101, 121));
    EXPECT_FALSE(NodeHelper::isScreenPosInNode(box, 100, 150));
    EXPECT_FALSE(NodeHelper::isScreenPosInNode(box, 300, 150));
    EXPECT_FALSE(NodeHelper::isScreenPosInNode(box, 200, 220));
    EXPECT_FALSE(NodeHelper::isScreenPosInNode(nullptr, 200, 150));
}
