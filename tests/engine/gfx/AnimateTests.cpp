/*
 * Runs actions on nodes of a live scene and steps the director frame by frame to see their effect.
 * One test follows a sprite through an animation and back to its first frame; the other checks
 * that a wrapped action moves its own target and not the node running it.
 */
#include "GLFixture.h"
#include "GfxTestUtil.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMotion.h"
#include "engine/actions/ActionTargeted.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include <vector>

using namespace engine;
using gfx_test::makeTexture;

namespace {

class AnimateTest : public testing_support::GLTest {
protected:
    SpriteFrame* frame(uint8_t shade) {
        // Every call paints a new texture, so frames share a rect and differ in their texture.
        return SpriteFrame::createWithTexture(makeTexture(4, 4, [shade](int, int) { return Color4B(shade, 0, 0, 255); }),
                                              Rect(0, 0, 4, 4));
    }
};

} // namespace

TEST_F(AnimateTest, FramesFollowEachOtherAndTheOriginalComesBack) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The references held here keep the frames valid for the pointer comparisons after many steps.
    RefPtr<SpriteFrame> original = frame(1);
    Sprite* sprite = Sprite::createWithSpriteFrame(original.get());
    scene->addChild(sprite);
    RefPtr<Animation> animation = Animation::create();
    RefPtr<SpriteFrame> frames[] = {frame(10), frame(20), frame(30)};
    for (auto& f : frames) animation->addSpriteFrame(f.get());
    animation->setDelayPerUnit(0.1f);
    animation->setRestoreOriginalFrame(true);
    // Three frames of one unit each, at 0.1 s per unit.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    step();
    sprite->runAction(Animate::create(animation.get()));
    std::vector<int> seen;
    // At 60 steps a second this covers the 0.3 s of the animation. An index is noted only when it
    // changes, so a frame shown for several steps appears once.
    for (int i = 0; i < 18; ++i) {
        step();
        for (int k = 0; k < 3; ++k)
            if (sprite->isFrameDisplayed(frames[k].get()) && (seen.empty() || seen.back() != k)) seen.push_back(k);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    step(10);
    EXPECT_TRUE(sprite->isFrameDisplayed(original.get())) << "restored when the animation ends";
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, TargetedActionMovesItsOwnTarget) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* runner = Node::create();
    Node* moved = Node::create();
    scene->addChild(runner);
    scene->addChild(moved);
    step();
    // The 30 steps last 0.5 s, twice the length of the move, so it has ended when the positions
    // are read.
    runner->runAction(TargetedAction::create(moved, MoveBy::create(0.25f, Point(100, 0))));
    step(30);
    EXPECT_FLOAT_EQ(moved->getPosition().x, 100);
    EXPECT_FLOAT_EQ(runner->getPosition().x, 0);
    EXPECT_EQ(TargetedAction::create(nullptr, MoveBy::create(1, Point())), nullptr);
}
