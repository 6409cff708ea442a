/*
 * Tests tabs, buttons of which one per group keeps its pressed look. Entering the tree, a tab
 * joins the array of the nearest ancestor set up as tab manager, and it leaves that array on exit.
 * Triggering a tab goes through this array to release the others with the same group id. The
 * remaining tests cover a press that is given up, a trigger on the down, the claiming of touches,
 * and a tab built from a layout element.
 */
#include "ButtonTestSupport.h"
#include "Extends/EventDecode/TabEventDecoder.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/converter/XMLDocumentReader.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/TabNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/base/Array.h"

#include <tinyxml.h>

#include <memory>

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

class TabTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        manager = ElfNode::create();
        manager->setContentSize(Size(480, 320));
        // Has to come before tabs are added, because a tab looks for its manager as it enters the
        // tree.
        manager->setAsTabManage();
        scene->addChild(manager);
    }
    // Tabs are 100 wide and the tests place them 120 apart, so a tap at x 170 hits the second one
    // and x 400 the fourth.
    TabNode* tab(float x, float y, int group) {
        TabNode* t = TabNode::create(image(100, 50), image(100, 50), image(100, 50));
        t->setTarget(recorder.get(), menu_selector(Recorder::activated));
        t->setTabGroupId(group);
        place(t, x, y, 100, 50);
        manager->addChild(t);
        return t;
    }
    ElfNode* manager = nullptr;
};

} // namespace

TEST_F(TabTest, TriggeringATabReleasesTheOthersOfItsGroupOnly) {
    TabNode* a = tab(0, 0, 1);
    TabNode* b = tab(120, 0, 1);
    TabNode* c = tab(240, 0, 1);
    TabNode* other = tab(360, 0, 2);
    ASSERT_EQ(manager->getTabNodeManage()->count(), 4u);
    EXPECT_EQ(a->getTabArray(), manager->getTabNodeManage());
    // The tab of group 2 is chosen first, so the later taps in group 1 have a selected outsider
    // that they must leave alone.
    tap(400, 20);
    tap(20, 20);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(other->isSelected());
    tap(170, 20);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected()) << "the chosen tab keeps its pressed look";
    EXPECT_FALSE(c->isSelected());
    EXPECT_TRUE(other->isSelected()) << "another group keeps its look";
    EXPECT_EQ(activations(), 3u);
}

TEST_F(TabTest, AGiveUpChangesNoLookAndTriggersNothing) {
    TabNode* a = tab(0, 0, 1);
    TabNode* b = tab(120, 0, 1);
    tap(20, 20);
    ASSERT_TRUE(a->isSelected());
    touch(0, 170, 20);
    EXPECT_TRUE(b->getTabDecoder()->isPressed());
    // Moving off ends the press for good, so the release at its old place counts for nothing.
    touch(1, 170, 200); // off the tab: given up
    EXPECT_FALSE(b->getTabDecoder()->isPressed());
    touch(2, 170, 20); // back on it: too late
    EXPECT_EQ(activations(), 1u);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    // A release off the tab without a move in between also gives up.
    touch(0, 170, 20);
    // There was no move to give the press up, so the release has to check its own position.
    touch(2, 170, 200);
    EXPECT_EQ(activations(), 1u);
}

TEST_F(TabTest, TriggerOnDownFiresAtOnceAndIgnoresTheRest) {
    TabNode* a = tab(0, 0, 1);
    a->setTriggerOnDown(true);
    touch(0, 20, 20);
    EXPECT_EQ(activations(), 1u);
    EXPECT_TRUE(a->isSelected());
    // The trigger has already happened on the down; neither leaving the tab nor releasing on it
    // may trigger again or undo the look.
    touch(1, 20, 200);
    touch(2, 20, 20);
    EXPECT_EQ(activations(), 1u);
    EXPECT_TRUE(a->isSelected());
}

TEST_F(TabTest, ClaimsDownsThatBeginOnIt) {
    // Covers the whole scene beneath the tab, so its count shows which downs the tab let through.
    RecordingDecoder* below = RecordingDecoder::make();
    TouchNode* under = touchNode(0, 0, 480, 320, below);
    under->setPriorityLevel(500); // asked after the tab
    scene->addChild(under, -1);
    tab(0, 0, 1);
    step();
    touch(0, 20, 20);
    touch(2, 20, 20);
    EXPECT_EQ(below->downs, 0);
    // The tab covers x 0 to 100 and y 0 to 50, so this down misses it and goes on to the node
    // below.
    touch(0, 300, 300);
    touch(2, 300, 300);
    EXPECT_EQ(below->downs, 1);
}

TEST_F(TabTest, JoinsTheNearestArrayOnceAndLeavesOnExit) {
    TabNode* a = tab(0, 0, 1);
    Array* arr = manager->getTabNodeManage();
    // Keeps the tab alive while it has no parent, as the test adds it back afterwards.
    RefPtr<TabNode> keep(a);
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(arr->count(), 0u);
    EXPECT_EQ(a->getTabArray(), nullptr);
    manager->addChild(a);
    EXPECT_EQ(arr->count(), 1u);
    // A nearer manager wins.
    ElfNode* inner = ElfNode::create();
    inner->setAsTabManage();
    manager->addChild(inner);
    a->removeFromParentAndCleanup(false);
    // Both inner and the outer manager are ancestors now, and the tab joins one array, not both.
    inner->addChild(a);
    EXPECT_EQ(arr->count(), 0u);
    EXPECT_EQ(inner->getTabNodeManage()->count(), 1u);
    // setTabArray leaves the old array and does not join the new one.
    a->setTabArray(arr);
    EXPECT_EQ(inner->getTabNodeManage()->count(), 0u);
    EXPECT_EQ(arr->count(), 0u);
    EXPECT_EQ(NodeHelper::toTabNode(a), a);
    EXPECT_EQ(NodeHelper::toTabNode(manager), nullptr);
}

TEST_F(TabTest, ElementIsAButtonWithAGroup) {
    std::string xml = R"(<manifest>
        <TabNode FullName="t" NormalResid="red.png" PressedResid="red.png" TabGroupId="3" TriggerOnDown="true"
                 TouchEnable="true"/>
    </manifest>)";
    std::unique_ptr<TiXmlDocument> doc(XMLDocumentReader::parse(xml.data(), xml.size(), "tabs.xml"));
    ASSERT_TRUE(doc);
    NodeSet* set = XMLFactory::getInstance()->createWithElement(doc->RootElement());
    ASSERT_NE(set, nullptr);
    RefPtr<Ref> keepRoot(set->getRootObject());
    TabNode* t = set->getTabNode("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getTabGroupId(), 3);
    EXPECT_TRUE(t->getTriggerOnDown());
    // The element gives no size, so the tab takes the 20 x 10 of its picture.
    EXPECT_EQ(t->getContentSize(), Size(20, 10));
    // A tab is also a button, so the button lookup finds the same object under the same name.
    EXPECT_EQ(set->getButtonNode("t"), t);
}
