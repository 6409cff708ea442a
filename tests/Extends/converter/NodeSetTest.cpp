/*
 * Exercises NodeSet as a store of named objects with fallback sets behind it. A lookup tries the
 * set's own objects first, then its fallbacks in the order they were added, going into their
 * fallbacks in turn. The tests also pin down who holds references, how type names are kept apart
 * from objects, and how the typed getters answer null when the stored object is of another class.
 */
#include "ElfTestSupport.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/node/ElfLayer.h"
#include "Extends/node/ElfScene.h"
#include "engine/base/String.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;

class NodeSetTest : public ElfTest {};

// "title" is filed in three sets, and the screen's own entry must win.
TEST_F(NodeSetTest, OwnObjectsComeBeforeFallbacksInOrder) {
    NodeSet* screen = NodeSet::create();
    NodeSet* first = NodeSet::create();
    NodeSet* second = NodeSet::create();
    NodeSet* deeper = NodeSet::create();
    ElfNode* own = ElfNode::create();
    ElfNode* shadowed = ElfNode::create();
    ElfNode* inSecond = ElfNode::create();
    ElfNode* inDeeper = ElfNode::create();
    screen->put("title", own);
    first->put("title", shadowed);
    second->put("ok", inSecond);
    second->put("title", inSecond);
    deeper->put("deep", inDeeper);
    // The screen reaches deeper only through second, so finding "deep" shows that the search
    // follows fallbacks of fallbacks.
    second->addOtherNodeSet(deeper);
    screen->addOtherNodeSet(nullptr); // ignored
    screen->addOtherNodeSet(first);
    screen->addOtherNodeSet(second);
    EXPECT_EQ(screen->getObject("title"), own);
    EXPECT_EQ(screen->getObject("ok"), inSecond);
    EXPECT_EQ(screen->getObject("deep"), inDeeper);
    EXPECT_EQ(screen->getObject("nothing"), nullptr);
    EXPECT_EQ(screen->getObject(nullptr), nullptr);

    screen->addOtherNodeSet(first); // twice is allowed; one removal takes the first
    // The list is first, second, first before this call and second, first after it, hence a count
    // of 2 with second in front.
    screen->removeOtherNodeSet(first);
    EXPECT_EQ(screen->getOtherNodeSets()->count(), 2u);
    EXPECT_EQ(screen->getOtherNodeSets()->objectAtIndex(0), second);
    screen->clearOtherNodeSets();
    // "ok" was filed only in second, so it can't be found once the fallbacks are gone.
    EXPECT_EQ(screen->getObject("ok"), nullptr);
}

// a falls back on b and on itself, and b falls back on a. Looking up a missing name has to end
// with null instead of going round for ever.
TEST_F(NodeSetTest, SetsFallingBackOnEachOtherDoNotLoop) {
    NodeSet* a = NodeSet::create();
    NodeSet* b = NodeSet::create();
    a->addOtherNodeSet(b);
    b->addOtherNodeSet(a);
    a->addOtherNodeSet(a);
    ElfNode* n = ElfNode::create();
    b->put("n", n);
    EXPECT_EQ(a->getObject("missing"), nullptr);
    // The cycle must not hide what is there: a has no "n" of its own and finds it in b.
    EXPECT_EQ(a->getObject("n"), n);
    EXPECT_EQ(b->getObject("missing"), nullptr);
    a->clearOtherNodeSets(); // break the cycle so both can go
    b->clearOtherNodeSets();
}

// The RefPtrs keep both nodes alive throughout, so their counts can still be read after the set
// lets go of one.
TEST_F(NodeSetTest, PutRetainsAndReplacingReleases) {
    RefPtr<NodeSet> set(NodeSet::create());
    RefPtr<ElfNode> old(ElfNode::create());
    RefPtr<ElfNode> fresh(ElfNode::create());
    // Taken with the test's own reference already included, so any difference from base is the
    // set's doing.
    unsigned int base = old->retainCount();
    set->put("x", old);
    EXPECT_EQ(old->retainCount(), base + 1);
    set->put("x", fresh);
    EXPECT_EQ(old->retainCount(), base);
    EXPECT_EQ(set->getObject("x"), fresh);

    // The root object is not retained.
    unsigned int before = fresh->retainCount();
    set->setRootObject(fresh);
    EXPECT_EQ(fresh->retainCount(), before);
    EXPECT_EQ(set->getRootObject(), fresh);
}

TEST_F(NodeSetTest, TypesAndKeysAreSeparate) {
    NodeSet* set = NodeSet::create();
    // A key without a type gives an empty string, whereas the root type further down is null until
    // it is set.
    EXPECT_STREQ(set->getType("never"), "");
    EXPECT_EQ(set->getKeys()->count(), 0u); // asking for a type files no object
    set->put("b", ElfNode::create());
    set->put("a", ElfNode::create());
    set->putType("a", "ClickNode");
    // A second type for the same key replaces the first.
    set->putType("a", "ButtonNode");
    EXPECT_STREQ(set->getType("a"), "ButtonNode");
    Array* keys = set->getKeys();
    // The two putType calls for "a" add no key; only the objects put in count.
    ASSERT_EQ(keys->count(), 2u);
    std::vector<std::string> names;
    for (auto& k : *keys) names.push_back(static_cast<String*>(k.get())->getCString());
    // Sorted first so that the test doesn't depend on the order in which keys are returned.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

    EXPECT_EQ(set->getRootType(), nullptr);
    set->setRootObjectType("ElfLayer");
    EXPECT_STREQ(set->getRootType(), "ElfLayer");
}

TEST_F(NodeSetTest, TypedGettersCheckTheRunTimeClass) {
    NodeSet* set = NodeSet::create();
    ElfNode* node = ElfNode::create();
    ElfScene* scene = ElfScene::create();
    ElfLayer* layer = ElfLayer::create();
    Sprite* sprite = Sprite::create();
    set->put("node", node);
    set->put("scene", scene);
    set->put("layer", layer);
    set->put("sprite", sprite);
    set->put("text", String::create("not a node"));

    EXPECT_EQ(set->getElfNode("node"), node);
    EXPECT_EQ(set->getCCNode("node"), node);
    // An ElfNode passes as a sprite, but not the other way round: the plain Sprite below is
    // refused by getElfNode.
    EXPECT_EQ(set->getCCSprite("node"), node);
    EXPECT_EQ(set->getMapContainerNode("node"), node); // a plain framework node
    EXPECT_EQ(set->getCCScene("node"), nullptr);
    EXPECT_EQ(set->getElfScene("scene"), scene);
    EXPECT_EQ(set->getCCScene("scene"), scene);
    EXPECT_EQ(set->getElfNode("scene"), nullptr);
    EXPECT_EQ(set->getElfLayer("layer"), layer);
    EXPECT_EQ(set->getElfScene("layer"), nullptr);
    EXPECT_EQ(set->getCCSprite("sprite"), sprite);
    EXPECT_EQ(set->getElfNode("sprite"), nullptr);
    // The string is stored and getObject returns it, but it isn't a node, so the typed getter
    // gives null.
    EXPECT_EQ(set->getCCNode("text"), nullptr);
    EXPECT_NE(set->getObject("text"), nullptr);
    // Classes still to come answer null for anything.
    EXPECT_EQ(set->getButtonNode("node"), nullptr);
    EXPECT_EQ(set->getInputTextNode("node"), nullptr);

    // The root getters apply the same class checks to the root object: a layer answers as a layer
    // and as a node, but not as an ElfNode.
    set->setRootObject(layer);
    EXPECT_EQ(set->getRootElfLayer(), layer);
    EXPECT_EQ(set->getRootCCNode(), layer);
    EXPECT_EQ(set->getRootElfNode(), nullptr);
    EXPECT_EQ(set->getRootgetAddColorNode(), nullptr);
    set->setRootObject(node);
    EXPECT_EQ(set->getRootMapContainerNode(), node);
}
