/*
 * Tests the frame animation action ElfAnimate and the timed delivery of ScheduleForArray. Frames
 * are cut side by side from one texture, so a node's texture rectangle tells which frame it shows.
 * Most ElfAnimate checks call startWithTarget and update by hand with a progress between 0 and 1,
 * without a running scene. The ScheduleForArray test needs a running scene and real steps, and a
 * Catcher node records what arrives and when.
 */
#include "ElfTestSupport.h"
#include "LogCapture.h"
#include "Extends/node/ElfScene.h"
#include "Extends/node/animate/ElfAnimate.h"
#include "Extends/node/animate/ScheduleForArray.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/String.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

using namespace engine;
using namespace elf;
using testing_support::LogCapture;

namespace {

class ElfAnimateTest : public elf_testing::ElfTest {
protected:
    // Three frames cut from one texture at x = 0, 2, 4, each 2 wide.
    ElfAnimateFrameArray* threeFrames(std::vector<float> ownDelays) {
        Texture2D* texture = TextureCache::getInstance()->addImage("image/cell.png");
        EXPECT_NE(texture, nullptr);
        ElfAnimateFrameArray* array = ElfAnimateFrameArray::create();
        for (size_t i = 0; i < ownDelays.size(); ++i) {
            ElfAnimateFrame* f = ElfAnimateFrame::create();
            f->setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(float(2 * i), 0, 2, 2)));
            // This delay is added to the array's own 0.1 s, so 0 still means a frame of 0.1 s.
            f->setDelay(ownDelays[i]);
            array->addFrame(f);
        }
        return array;
    }
    // Inverts the layout made by threeFrames: a rectangle starting at x = 4 is frame 2.
    static int shown(ElfNode* node) { return int(node->getTextureRect().origin.x / 2); }
};

// Notes the items it receives and the frame of arrival. clock points to the test's loop counter,
// which must outlive the deliveries; without it the frame is noted as -1.
struct Catcher : public ElfNode {
    std::vector<std::string> got;
    std::vector<int> frames;
    int* clock = nullptr;
    void take(Ref* item) {
        got.push_back(static_cast<String*>(item)->getCString());
        frames.push_back(clock ? *clock : -1);
    }
};

} // namespace

// Frames of 0.1, 0.2 and 0.3 s (the array's 0.1 plus their own) over a
// 1.2 s action: the loop runs twice, each frame for its share.
TEST_F(ElfAnimateTest, PicksTheFrameByItsShareOfTheLoop) {
    ElfAnimateFrameArray* array = threeFrames({0, 0.1f, 0.2f});
    array->setDuration(1.2f);
    EXPECT_FLOAT_EQ(array->getLoopTime(), 0.6f);
    RefPtr<ElfAnimate> animate(ElfAnimate::create(array));
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.2f);
    RefPtr<ElfNode> node(ElfNode::create());
    animate->startWithTarget(node.get());
    // t is a share of the whole 1.2 s. For example, 0.1 is 0.12 s, past frame 0, which ends at 0.1
    // s; 0.55 is 0.66 s, which is 0.06 s into the second loop and so frame 0 again.
    struct Case {
        float t;
        int frame;
    } cases[] = {{0.02f, 0}, {0.1f, 1}, {0.3f, 2}, {0.45f, 2}, {0.55f, 0}, {0.6f, 1}, {0.95f, 2}};
    for (const Case& c : cases) {
        animate->update(c.t);
        EXPECT_EQ(shown(node.get()), c.frame) << c.t;
    }
    // A value beyond the end falls back to the last frame instead of giving null.
    EXPECT_EQ(array->getElfAnimateFrameByRate(2.0f, 0.6f), array->getFrames()->lastObject());

    ElfAnimate* back = animate->reverse();
    back->startWithTarget(node.get());
    // Reversed, the longest frame comes first, so the start shows frame 2.
    back->update(0.02f);
    EXPECT_EQ(shown(node.get()), 2);
    ElfAnimate* copy = animate->copy();
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.2f);
    // The copy has a frame array of its own, with the same number of frames.
    EXPECT_NE(copy->getElfAnimateFrameArray(), array);
    EXPECT_EQ(copy->getElfAnimateFrameArray()->getFrames()->count(), 3u);
}

// The node gets its blend function and transform back on stop; a frame's
// offset is used for its display only.
TEST_F(ElfAnimateTest, RestoresBlendAndTransformAndPutsOffsetsBack) {
    ElfAnimateFrameArray* array = threeFrames({0, 0, 0});
    array->setApplyTransform(true);
    array->setDuration(0.3f);
    auto* first = static_cast<ElfAnimateFrame*>(array->getFrames()->objectAtIndex(0));
    first->setBlendFunc(1, 1);
    first->setRotation(30);
    first->setScale(2, 3);
    first->setOffset(4, 5);
    RefPtr<ElfNode> node(ElfNode::create());
    // Set before startWithTarget, so that the values expected after stop differ from the defaults
    // and from the frame's.
    node->setRotation(7);
    node->setBlendMode(770, 771);
    RefPtr<ElfAnimate> animate(ElfAnimate::create(array));
    animate->startWithTarget(node.get());
    animate->update(0.01f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getBlendFunc().dst, 1u);
    EXPECT_EQ(first->getSpriteFrame()->getOffset(), Point(0, 0));
    animate->stop();
    EXPECT_FLOAT_EQ(node->getRotation(), 7);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getBlendFunc().src, 770u);
    EXPECT_EQ(node->getBlendFunc().dst, 771u);
}

TEST_F(ElfAnimateTest, EmptyOrTimelessArraysHoldTheFirstFrame) {
    RefPtr<ElfNode> node(ElfNode::create());
    RefPtr<ElfAnimate> none(ElfAnimate::create(ElfAnimateFrameArray::create()));
    // With no frames there is nothing to show, and start, update and stop must all cope with that.
    none->startWithTarget(node.get());
    none->update(0.5f);
    none->stop();
    ElfAnimateFrameArray* timeless = threeFrames({0, 0, 0});
    // No array delay and no own delays make the loop time 0, so no share of it can be computed;
    // frame 0 is held even at 0.7.
    timeless->setFrameDelay(0);
    timeless->setDuration(1);
    RefPtr<ElfAnimate> held(ElfAnimate::create(timeless));
    held->startWithTarget(node.get());
    held->update(0.7f);
    EXPECT_EQ(shown(node.get()), 0);
    RefPtr<ElfAnimate> nothing(ElfAnimate::create(nullptr));
    nothing->startWithTarget(node.get());
    nothing->update(0.5f);
}

// Three items at 0.5 s intervals after 1 s arrive at 1.0, 1.5 and 2.0 s;
// stopping the target's actions delivers whatever is still pending at once.
TEST_F(ElfAnimateTest, ScheduleForArrayDeliversItemsInTurn) {
    RefPtr<ElfScene> scene(ElfScene::create());
    auto* catcher = new Catcher();
    catcher->init();
    autoreleased(catcher);
    int clock = 0;
    catcher->clock = &clock;
    scene->addChild(catcher);
    Director::getInstance()->runWithScene(scene.get());
    step(1);
    RefPtr<Array> items(Array::create());
    for (const char* s : {"a", "b", "c"}) items->addObject(String::create(s));
    ScheduleForArray::schedule(catcher, static_cast<SEL_ScheduleObject>(&Catcher::take), items.get(), 0.5f, 1.0f);
    // clock advances with the steps, so an arrival at 1.0 s is noted near 60. The 150 steps are
    // 2.5 s, enough for the last item at 2.0 s.
    for (clock = 1; clock <= 150; ++clock) step(1);
    EXPECT_EQ(catcher->got, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(catcher->frames.size(), 3u);
    EXPECT_NEAR(catcher->frames[0], 60, 2);
    EXPECT_NEAR(catcher->frames[1], 90, 2);
    EXPECT_NEAR(catcher->frames[2], 120, 2);

    catcher->got.clear();
    ScheduleForArray::schedule(catcher, static_cast<SEL_ScheduleObject>(&Catcher::take), items.get(), 0.5f, 1.0f);
    // Ten steps are about 0.17 s, well inside the 1 s delay, so the three items are still pending
    // when the actions are stopped.
    step(10);
    EXPECT_TRUE(catcher->got.empty());
    catcher->stopAllActions();
    EXPECT_EQ(catcher->got, (std::vector<std::string>{"a", "b", "c"}));

    LogCapture log;
    // A null array and a negative interval are both refused: one assertion is logged for each and
    // no action is left on the target.
    ScheduleForArray::schedule(catcher, static_cast<SEL_ScheduleObject>(&Catcher::take), nullptr, 0.5f, 1.0f);
    ScheduleForArray::schedule(catcher, static_cast<SEL_ScheduleObject>(&Catcher::take), items.get(), -1, 1.0f);
    EXPECT_EQ(log.count("Assert failed"), 2);
    EXPECT_EQ(catcher->getActionManager()->numberOfRunningActionsInTarget(catcher), 0u);
}
