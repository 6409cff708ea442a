/*
 * Feeds synthetic touches to a scroll decoder and checks how far the content moves and what
 * velocity a fling reports. The container records each callback it gets, so a test can read the
 * order of events. A down gives "stop", moves inside the box shift the content, and leaving the
 * box or releasing gives "scroll". Velocity is the distance from the down point divided by the
 * time since the down, and that time comes from a clock the tests advance by hand. The last test
 * sends the same gesture through a button inside the container.
 */
#include "ButtonTestSupport.h"
#include "Extends/EventDecode/IOnScroll.h"
#include "Extends/EventDecode/ScrollEventDecoder.h"
#include "Extends/utils/NodeHelper.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

// Milliseconds, advanced by the tests themselves, so the elapsed time in a velocity is exact.
int64_t gNow = 0;
int64_t fakeNow() { return gNow; }

// A scroll container with a select area of its whole size, whose content
// moves by what the finger moves (y only) and who writes down what it is told.
struct ScrollBox : TouchNode, IOnScroll {
    RefPtr<ScrollEventDecoder> decoder{ScrollEventDecoder::create()};
    ElfNode* content = nullptr;
    std::vector<std::string> calls;
    Point lastVelocity;
    static ScrollBox* create() {
        auto* box = new ScrollBox();
        box->init();
        box->setEventDecoder(box->decoder.get());
        box->content = image(50, 500);
        box->addChild(box->content);
        return autoreleased(box);
    }
    void onScroll(Node*, float vx, float vy) override {
        calls.push_back("scroll");
        lastVelocity = Point(vx, vy);
    }
    Point onRestrict(Node*) override {
        calls.push_back("restrict");
        return Point();
    }
    void onStop(Node*) override { calls.push_back("stop"); }
    // Dropping dx keeps the content on its column; the fling velocity still carries x, as the
    // first test shows.
    Point onMove(float, float dy) override { return Point(0, dy); }
    Node* getMoveNode() override { return content; }
    bool isInSelectSize(float x, float y) override { return isTouchInSize(x, y); }
    ScrollEventDecoder* getScrollEventDecoder() override { return decoder.get(); }
};

class ScrollTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        gNow = 500;
        // The source belongs to the decoder class, not to one decoder, so TearDown has to take it
        // out again or it would stay in force for later tests.
        ScrollEventDecoder::setTimeSource(fakeNow);
        // The box spans x 100 to 300 and y 100 to 200, so a touch at y 210 is already outside it.
        box = place(ScrollBox::create(), 100, 100, 200, 100);
        box->setPriorityLevel(200); // buttons inside come first
        scene->addChild(box);
    }
    void TearDown() override {
        ScrollEventDecoder::setTimeSource(nullptr);
        ButtonTest::TearDown();
    }
    ScrollBox* box = nullptr;
};

} // namespace

TEST_F(ScrollTest, ContentFollowsTheFingerAndLeavingFlingsWithTheAverageVelocity) {
    Point start = NodeHelper::getPositionInScreen(box->content);
    touch(0, 150, 150);
    EXPECT_EQ(box->calls, (std::vector<std::string>{"stop"}));
    gNow += 10;
    touch(1, 150, 160);
    gNow += 10;
    touch(1, 155, 180);
    Point now = NodeHelper::getPositionInScreen(box->content);
    EXPECT_FLOAT_EQ(now.x, start.x);
    EXPECT_FLOAT_EQ(now.y, start.y + 30);
    gNow += 20;
    touch(1, 155, 210); // out of the top: fling at once, 60 points over 40 ms
    EXPECT_EQ(box->calls.back(), "scroll");
    EXPECT_FLOAT_EQ(box->lastVelocity.y, 60.0f / 40.0f);
    EXPECT_FLOAT_EQ(box->lastVelocity.x, 5.0f / 40.0f);
    EXPECT_FLOAT_EQ(NodeHelper::getPositionInScreen(box->content).y, start.y + 30) << "outside moves nothing";
    gNow += 40;
    // The release flings again, still measured from the down: 250 - 150 = 100 points over 10 + 10
    // + 20 + 40 = 80 ms.
    touch(2, 155, 250);
    EXPECT_FLOAT_EQ(box->lastVelocity.y, 100.0f / 80.0f);
    // A down time of -1 marks that no gesture is running.
    EXPECT_EQ(box->decoder->getDownTime(), -1);
}

TEST_F(ScrollTest, AReleaseWithNoTimePassedFlingsWithZeroVelocity) {
    touch(0, 150, 150);
    // gNow stands still through the whole gesture, so the elapsed time is 0 and a plain division
    // would give infinity.
    touch(1, 150, 170);
    touch(2, 150, 190);
    EXPECT_EQ(box->calls.back(), "scroll");
    EXPECT_EQ(box->lastVelocity, Point(0, 0));
}

TEST_F(ScrollTest, AdjustKeepsContentInsideOrCovering) {
    // The limit either way is half the difference between size and range: (100 - 50) / 2 = 25 for
    // the small content, (300 - 100) / 2 = 100 for the large one. With equal sizes it is 0, so 5
    // goes back to 0.
    struct Case {
        float pos, size, range, want;
    } cases[] = {
        {0, 50, 100, 0}, {40, 50, 100, 25}, {-40, 50, 100, -25}, // smaller: inside
        {0, 300, 100, 0}, {120, 300, 100, 100}, {-120, 300, 100, -100}, {90, 300, 100, 90}, // larger: covering
        {5, 100, 100, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ScrollEventDecoder::adjust(c.pos, c.size, c.range), c.want);
}

// A drag that starts on a button in the list releases the button and scrolls.
TEST_F(ScrollTest, AButtonInsideHandsItsPressToTheContainer) {
    ButtonNode* button = ButtonNode::create(image(40, 40), image(40, 40));
    button->setTarget(recorder.get(), menu_selector(Recorder::activated));
    place(button, 10, 10, 40, 40, 200, 100);
    box->addChild(button);
    EXPECT_EQ(button->getScrollContainer(), box);
    Point start = NodeHelper::getPositionInScreen(box->content);
    touch(0, 130, 130);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(box->calls, (std::vector<std::string>{"stop"})) << "the container saw the down through the button";
    // The first move is still over the button, which spans 110 to 150, and the second is off it.
    // The content follows both, 10 + 20 = 30 points.
    touch(1, 130, 140);
    touch(1, 130, 160);
    EXPECT_FALSE(button->isSelected());
    EXPECT_FLOAT_EQ(NodeHelper::getPositionInScreen(box->content).y, start.y + 30);
    touch(2, 130, 160);
    EXPECT_EQ(activations(), 0u);
    // Out of the tree the container is forgotten, so a freed list is never reached.
    button->retain();
    button->removeFromParent();
    EXPECT_EQ(button->getScrollContainer(), nullptr);
    button->release();
}
