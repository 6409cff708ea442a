/*
 * Checks when a press counts as a hold. The time is tested from several places: the frame check, a
 * move, the release and a direct call; whichever comes first after the hold time fires, once per
 * press. The fixture replaces the clock with gNow, so a test sets the elapsed time by adding to it
 * and then triggers one of these checks. Firings are counted by the size of the list fired.
 */
#include "ButtonTestSupport.h"
#include "Extends/EventDecode/HoldEventDecoder.h"
#include "Extends/node/HoldNode.h"

using namespace engine;
using namespace elf;
using namespace elf_testing;

namespace {

int64_t gNow = 0;
int64_t fakeNow() { return gNow; }

class HoldTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        gNow = 1000;
        HoldEventDecoder::setTimeSource(fakeNow);
        hold = place(HoldNode::create(), 100, 100, 100, 100);
        hold->addListener(NamedListener::make(&fired, "hold"));
        scene->addChild(hold);
    }
    void TearDown() override {
        // The time source is static and would otherwise carry over into later tests.
        HoldEventDecoder::setTimeSource(nullptr);
        TouchTest::TearDown();
    }
    HoldNode* hold = nullptr;
    std::vector<std::string> fired;
};

} // namespace

TEST_F(HoldTest, FiresByTheFrameCheckOnlyAfterItsTime) {
    EXPECT_EQ(hold->getHoldTime(), 2000);
    EXPECT_EQ(hold->getMaxMove(), 5.0f);
    touch(0, 150, 150);
    // Exactly the default hold time of 2000, which is not yet enough.
    gNow += 2000;
    step();
    EXPECT_TRUE(fired.empty()) << "elapsed must be strictly greater";
    gNow += 1;
    step();
    EXPECT_EQ(fired.size(), 1u);
    gNow += 5000;
    step();
    touch(2, 150, 150);
    EXPECT_EQ(fired.size(), 1u) << "once per press";
}

TEST_F(HoldTest, MovesCancelOrFireAndTheReleaseChecksToo) {
    struct Case {
        float dx;
        int64_t wait;
        // Drift 4 stays below the limit of 5 and fires after 2001 ms. A drift of exactly 5 already
        // cancels, and 100 ms is too short.
        size_t fires;
    } cases[] = {{4, 2001, 1}, {5, 2001, 0}, {4, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drift " << c.dx << " wait " << c.wait);
        fired.clear();
        touch(0, 150, 150);
        gNow += c.wait;
        touch(1, 150 + c.dx, 150); // the move itself checks the time
        EXPECT_EQ(fired.size(), c.fires);
        touch(2, 150 + c.dx, 150);
        // The press is over by now, so even a long wait must not add a firing.
        gNow += 5000;
        step();
        EXPECT_EQ(fired.size(), c.fires);
    }
    // A release after the time fires when the frame check had no chance.
    fired.clear();
    touch(0, 150, 150);
    gNow += 2500;
    touch(2, 150, 150);
    EXPECT_EQ(fired.size(), 1u);
    // Leaving the node cancels.
    fired.clear();
    touch(0, 150, 150);
    // Lifts the drift limit out of the way, so that leaving the node, which ends at x 200, is the
    // only reason left to cancel.
    hold->setMaxMove(1000);
    touch(1, 250, 150);
    gNow += 2500;
    step();
    touch(2, 150, 150);
    EXPECT_TRUE(fired.empty());
}

TEST_F(HoldTest, AHiddenHoldNeverFires) {
    touch(0, 150, 150);
    hold->setVisible(false);
    gNow += 3000;
    step();
    touch(2, 150, 150);
    hold->setVisible(true);
    // Showing the node again does not revive the press, which ended while it was hidden.
    step();
    EXPECT_TRUE(fired.empty());
}

// A hold never claims the touch: the node below still gets the down.
TEST_F(HoldTest, ZeroHoldTimeFiresAtTheDownAndTheTouchGoesOn) {
    auto* below = RecordingDecoder::make();
    TouchNode* under = touchNode(0, 0, 480, 320, below);
    under->setPriorityLevel(500);
    scene->addChild(under, -1);
    hold->setHoldTime(0);
    touch(0, 150, 150);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(below->downs, 1);
    // The hold already fired at the down, so the release must not fire it again.
    touch(2, 150, 150);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(HoldTest, TheScriptCheckIsTheFrameCheck) {
    touch(0, 150, 150);
    gNow += 2001;
    // Called directly, with no frame stepped, so this call alone must cause the firing.
    hold->holdTriggerTest();
    EXPECT_EQ(fired.size(), 1u);
    touch(2, 150, 150); // the view outlives the test: leave no finger down
}
