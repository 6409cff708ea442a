#include "ElfTestSupport.h"
#include "Extends/EventDecode/ScrollEventDecoder.h"
#include "Extends/node/LinearLayoutNode.h"
#include "Extends/node/ListNode.h"
#include "Extends/node/ListScrollNode.h"
#include "engine/base/AutoreleasePool.h"
#include <cmath>
#include <vector>

using namespace engine;
using namespace elf;

namespace {

// Writes down every report an IndexListener hands it.
struct Reports : Ref {
    std::vector<int> values;
    void take(int v) { values.push_back(v); }
};

class ListNodeTest : public elf_testing::ElfTest {
protected:
    // A vertical list 100 x 100 showing `count` items of 100 x 40, top to bottom.
    void make(int count, int verticalAlign = 1) {
        list = ListNode::create();
        list->setContentSize(Size(100, 100));
        list->setVerticalAlign(verticalAlign);
        container = LinearLayoutNode::create();
        container->setOrientation(1);
        list->setContainer(container.get());
        list->addChild(container.get());
        for (int i = 0; i < count; ++i) {
            ElfNode* item = ElfNode::create();
            item->setContentSize(Size(100, 40));
            list->addListItem(item);
        }
        list->layout();
    }
    float p() { return container->getPosition().y; }
    void at(float y) { container->setPosition(Point(0, y)); }
    RefPtr<ListNode> list;
    RefPtr<LinearLayoutNode> container;
};

} // namespace

TEST_F(ListNodeTest, TheAlignmentPlacesShortAndLongContent) {
    struct Case {
        int count, align;
        float start;
    } cases[] = {
        {10, 1, -150}, {10, 0, 150}, {10, 2, 0}, // 400 of content in a window of 100
        {1, 1, 30}, {1, 0, -30}, {1, 2, 0},      // 40 of content: top, bottom, centre
    };
    for (auto& c : cases) {
        make(c.count, c.align);
        EXPECT_FLOAT_EQ(p(), c.start) << c.count << " " << c.align;
    }
}

TEST_F(ListNodeTest, DragStepsAreDampedPastAnEndAndStopBeyondTheOuterRange) {
    make(10);
    struct Case {
        float at, step;
    } cases[] = {{0, 10}, {150, 10}, {160, 5}, {-200, 5}, {-251, 0}, {260, 0}};
    for (auto& c : cases) {
        at(c.at);
        EXPECT_EQ(list->onMove(3, 10), Point(0, c.step)) << c.at;
    }
    at(400);
    list->onRestrict(container.get());
    EXPECT_FLOAT_EQ(p(), 250); // the outer range: the list's own length past the end
}

TEST_F(ListNodeTest, CoastingSlowsDownStopsAndSpringsBackFromPastAnEnd) {
    make(10);
    list->setSpeedRate(0.001f); // keep the content in range while it slows down
    at(0);
    list->onScroll(container.get(), 0, 1);
    EXPECT_FLOAT_EQ(list->getVelocity().y, 1);
    list->update(1.0f / 60);
    EXPECT_FLOAT_EQ(list->getVelocity().y, 0.95f);
    int frames = 1;
    while (list->getVelocity().y != 0 && frames < 500) {
        list->update(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, int(std::ceil(std::log(0.002) / std::log(0.95))));

    // Past an end the coasting slows faster and the content springs back when it stops.
    at(170);
    list->onScroll(container.get(), 0, 0.1f); // released past the end: a spring-back instead
    EXPECT_FLOAT_EQ(list->getVelocity().y, 0);
    ASSERT_NE(container->getActionByTag(ListNode::kSpringBackTag), nullptr);
    list->onStop(container.get());
    EXPECT_EQ(container->getActionByTag(ListNode::kSpringBackTag), nullptr);
}

TEST_F(ListNodeTest, ItemsOutsideTheWindowAreHiddenAndReportedAsComplements) {
    make(10);
    RefPtr<Reports> seen(autoreleased(new Reports()));
    list->setItemVisibleListenerFunc(seen.get(), static_cast<SEL_IndexListener>(&Reports::take));
    at(-150 + 20); // the window shows half of item 0, items 1 and 2, and touches item 3's top edge
    list->calcVisible();
    const std::vector<int> want = {0, 1, 2, 3, ~4, ~5, ~6, ~7, ~8, ~9};
    EXPECT_EQ(seen->values, want);
    EXPECT_TRUE(static_cast<Node*>(container->getChildren()->objectAtIndex(3))->isVisible());
    EXPECT_FALSE(static_cast<Node*>(container->getChildren()->objectAtIndex(4))->isVisible());

    // Switched off, items keep their flags and reports still come.
    list->setAutoVisible(false);
    seen->values.clear();
    at(-150);
    list->calcVisible();
    EXPECT_EQ(seen->values.size(), 10u);
    EXPECT_TRUE(static_cast<Node*>(container->getChildren()->objectAtIndex(0))->isVisible());
}

TEST_F(ListNodeTest, AlignToPlacesAnItemAtOnceOrOverItsDuration) {
    make(10);
    list->alignTo(3, 0, nullptr);
    EXPECT_FLOAT_EQ(p(), -30); // item 3's top meets the list's top
    list->alignTo(99, 0, nullptr);
    EXPECT_FLOAT_EQ(p(), 150); // clamped to the last item, and the content may not leave the window
    list->alignTo(0, 1.0f, nullptr);
    list->update(0.5f);
    EXPECT_NEAR(p(), 0, 0.01f);
    list->update(0.6f);
    EXPECT_FLOAT_EQ(p(), -150);
}

TEST_F(ListNodeTest, TheScrollBarShowsTheWindowAndSurvivesItsList) {
    make(10);
    ListScrollNode* bar = ListScrollNode::create();
    bar->setPic0("bar_cap.png");
    bar->setPic1("bar_mid.png");
    bar->setPic2("bar_cap.png");
    bar->setLayoutMode(3);
    bar->setFirstPoint(0, -50);
    bar->setLastPoint(0, 50);
    list->setScrollBar(bar);
    list->setScrollBar(bar); // the bar only the list holds is set again
    ASSERT_EQ(list->getScrollBar(), bar);
    at(-150);
    list->updateScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getPosition(), Point(0, 50 - bar->getLength() / 2));
    at(-200); // dragged past the top: a shorter bar at the top
    list->updateScrollBar();
    EXPECT_LT(bar->getLength(), 25.01f);

    // Content exactly as long as the window scrolls nowhere: a full bar, no NaN.
    make(0);
    list->setScrollBar(bar);
    for (int i = 0; i < 5; ++i) {
        ElfNode* item = ElfNode::create();
        item->setContentSize(Size(100, 20));
        list->addListItem(item);
    }
    list->layout();
    EXPECT_FALSE(std::isnan(bar->getPosition().y));
    EXPECT_FALSE(bar->isVisible());

    RefPtr<ListScrollNode> kept(bar);
    list = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(kept->getListNode(), nullptr);
}

TEST_F(ListNodeTest, OverScrollIsReportedAndATapElsewhereDoesNotStopTheCoast) {
    make(10);
    RefPtr<Reports> over(autoreleased(new Reports()));
    list->setListenerFunc(over.get(), static_cast<SEL_IndexListener>(&Reports::take));
    at(180.7f);
    list->update(0);
    at(-163.2f);
    list->update(0);
    EXPECT_EQ(over->values, (std::vector<int>{30, -13}));

    at(0);
    list->setSpeedRate(0.001f);
    list->onScroll(container.get(), 0, 1);
    // An up the decoder never saw go down belongs to some other gesture.
    list->getScrollEventDecoder()->reset();
    list->getScrollEventDecoder()->onTouchUp(10, 10);
    EXPECT_FLOAT_EQ(list->getVelocity().y, 1);
}

TEST_F(ListNodeTest, PastAnEndTheCoastSlowsFasterAndVisibilityFollowsEachOrientation) {
    make(10);
    list->setSpeedRate(0.001f);
    at(0);
    list->onScroll(container.get(), 0, 1);
    at(155); // pushed past the end while coasting
    list->update(1.0f / 60);
    EXPECT_NEAR(list->getVelocity().y, 0.75f, 1e-6f);

    // Which end the first item sits at follows the line's orientation.
    for (int orientation : {0, 1, 2, 3}) {
        make(10);
        container->setOrientation(orientation);
        const bool horizontal = orientation == 0 || orientation == 2;
        for (unsigned int i = 0; i < container->getChildrenCount(); ++i)
            static_cast<Node*>(container->getChildren()->objectAtIndex(i))
                ->setContentSize(horizontal ? Size(40, 100) : Size(100, 40));
        list->setHorizontalAlign(0);
        list->setVerticalAlign(1);
        list->layout();
        list->calcVisible();
        auto* first = static_cast<Node*>(container->getChildren()->objectAtIndex(0));
        auto* last = static_cast<Node*>(container->getChildren()->objectAtIndex(9));
        // Left-aligned horizontal lists and top-aligned vertical ones show their left or top end.
        const bool firstAtTheShownEnd = horizontal ? orientation == 0 : orientation == 1;
        EXPECT_EQ(first->isVisible(), firstAtTheShownEnd) << orientation;
        EXPECT_EQ(last->isVisible(), !firstAtTheShownEnd) << orientation;
    }
}
