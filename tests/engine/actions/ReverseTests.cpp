/*
 * Checks that reversing an action undoes it, and which actions have no reverse. A case builds an
 * action, runs it on the fixture's node until it is finished, then runs the result of reverse()
 * and compares text snapshots of the node's state. Actions given an absolute target, such as
 * MoveTo, are expected to return null from reverse() instead. The remaining tests cover copies,
 * backward playback and the values actions pass through on the way.
 */
#include "ActionTestSupport.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMotion.h"
#include <functional>
#include <sstream>
#include <string>

using namespace engine;

namespace {

// Everything an action might change on a node, as one comparable string.
std::string stateOf(NodeRGBA* n) {
    // Four fixed decimals hide the small float residue a round trip leaves, so equal strings mean
    // equal up to that precision. A property missing from this string is not checked by the test
    // that compares it.
    std::ostringstream s;
    s.precision(4);
    s << std::fixed << "pos(" << n->getPositionX() << "," << n->getPositionY() << ") rot(" << n->getRotationX() << ","
      << n->getRotationY() << ") scale(" << n->getScaleX() << "," << n->getScaleY() << ") vis(" << n->isVisible()
      << ") op(" << int(n->getOpacity()) << ") col(" << int(n->getColor().r) << "," << int(n->getColor().g) << ","
      << int(n->getColor().b) << ")";
    return s.str();
}

struct ReverseCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

class ReverseTest : public actions_test::ActionTest {
protected:
    // The start values leave room both ways: TintBy takes 100, 100, 100 to 150, 40, 120 without
    // hitting 0 or 255, and a visible, opaque node lets Hide and FadeOut show an effect.
    void reset() {
        node->setPosition(Point(10, 20));
        node->setRotation(30);
        node->setScale(2);
        node->setVisible(true);
        node->setOpacity(255);
        node->setColor(Color3B(100, 100, 100));
    }
};

// Running an action and then its reverse leaves the node as it was, and the
// action alone does change it.
TEST_F(ReverseTest, EachReversibleActionIsUndoneByItsReverse) {
    const ReverseCase cases[] = {
        {"MoveBy", [] { return MoveBy::create(1, Point(30, -40)); }},
        {"JumpBy", [] { return JumpBy::create(1, Point(30, 5), 50, 3); }},
        {"RotateBy", [] { return RotateBy::create(1, 90); }},
        {"RotateBy x/y", [] { return RotateBy::create(1, 45, -60); }},
        {"ScaleBy", [] { return ScaleBy::create(1, 0.5f, 4); }},
        {"TintBy", [] { return TintBy::create(1, 50, -60, 20); }},
        {"FadeOut", [] { return FadeOut::create(1); }},
        {"Hide", [] { return Hide::create(); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }},
        {"Sequence", [] { return Sequence::createWithTwoActions(MoveBy::create(1, Point(10, 0)), RotateBy::create(1, 20)); }},
        {"Spawn", [] { return Spawn::createWithTwoActions(MoveBy::create(1, Point(0, 10)), ScaleBy::create(2, 3)); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.5f, Point(4, 4)), 3); }},
        {"EaseSineInOut", [] { return EaseSineInOut::create(ScaleBy::create(1, 3)); }},
        {"EaseBackOut", [] { return EaseBackOut::create(MoveBy::create(1, Point(5, 5))); }},
    };
    for (const auto& c : cases) {
        reset();
        const std::string start = stateOf(node);
        // Held here because the manager lets go of a finished action, and reverse() is called on
        // it afterwards.
        RefPtr<FiniteTimeAction> forward(c.make());
        node->runAction(forward);
        // Twelve steps are three seconds, enough for the longest case, which lasts two. A case
        // longer than three seconds would need more steps.
        tick(0.25f, 12);
        ASSERT_EQ(node->numberOfRunningActions(), 0u) << c.name;
        EXPECT_NE(stateOf(node), start) << c.name << " changed nothing";
        FiniteTimeAction* back = forward->reverse();
        ASSERT_TRUE(back) << c.name;
        EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration()) << c.name;
        node->runAction(back);
        tick(0.25f, 12);
        EXPECT_EQ(stateOf(node), start) << c.name;
    }
}

TEST_F(ReverseTest, ReverseTimePlaysAnActionBackwards) {
    node->setPosition(Point(0, 0));
    node->setOpacity(255);
    node->runAction(ReverseTime::create(FadeOut::create(1)));
    node->runAction(ReverseTime::create(MoveTo::create(1, Point(100, 0))));
    tick(0.25f);
    // At 0.25 the inner actions are played at 0.75: opacity 255 * 0.25 = 63.75 is cut to 63, and x
    // is 75.
    EXPECT_EQ(node->getOpacity(), 63);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
    tick(0.25f, 3);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
}

TEST_F(ReverseTest, FadeInAndShowReverseToTheirOpposites) {
    RefPtr<FiniteTimeAction> fadeIn(FadeIn::create(1));
    EXPECT_NE(dynamic_cast<FadeOut*>(fadeIn->reverse()), nullptr);
    RefPtr<FiniteTimeAction> show(Show::create());
    EXPECT_NE(dynamic_cast<Hide*>(show->reverse()), nullptr);
}

TEST_F(ReverseTest, AbsoluteActionsHaveNoReverse) {
    const ReverseCase cases[] = {
        {"MoveTo", [] { return MoveTo::create(1, Point(1, 1)); }},
        {"JumpTo", [] { return JumpTo::create(1, Point(1, 1), 5, 1); }},
        {"RotateTo", [] { return RotateTo::create(1, 10); }},
        {"ScaleTo", [] { return ScaleTo::create(1, 2); }},
        {"FadeTo", [] { return FadeTo::create(1, 10); }},
        {"TintTo", [] { return TintTo::create(1, 1, 2, 3); }},
        {"Sequence with MoveTo", [] { return Sequence::createWithTwoActions(MoveTo::create(1, Point()), Hide::create()); }},
    };
    for (const auto& c : cases) {
        RefPtr<FiniteTimeAction> a(c.make());
        // For the mixed sequence one part without a reverse is enough to leave the whole without
        // one, whatever the other part could do.
        EXPECT_EQ(a->reverse(), nullptr) << c.name;
    }
}

TEST_F(ReverseTest, CopiesRunIndependently) {
    RefPtr<ActionInterval> original(Sequence::createWithTwoActions(MoveBy::create(1, Point(10, 0)), RotateBy::create(1, 90)));
    RefPtr<ActionInterval> copy(original->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), original.get());
    RefPtr<NodeRGBA> other(NodeRGBA::create());
    other->onEnter();
    node->runAction(original);
    other->runAction(copy);
    tick(0.25f, 8);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getRotation(), 90);
    other->onExit();
    other->cleanup();
}

TEST_F(ReverseTest, RotateToTakesTheShortWay) {
    node->setRotation(350);
    node->runAction(RotateTo::create(1, 10));
    tick(0.5f);
    // From 350 to 10 the short way is +20, not -340. The angle runs on past 360 and is left at 370
    // instead of being wrapped.
    EXPECT_FLOAT_EQ(node->getRotation(), 360);
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 370);
}

TEST_F(ReverseTest, FadeToAndTintToReachTheirTargets) {
    node->setOpacity(255);
    node->setColor(Color3B(0, 100, 200));
    node->runAction(FadeTo::create(1, 127));
    node->runAction(TintTo::create(1, 200, 100, 0));
    tick(0.5f);
    // Halfway from 255 to 127 is 191; each colour part is halfway too, red up from 0 to 100 and
    // blue down from 200 to 100, while green stays.
    EXPECT_EQ(node->getOpacity(), 191);
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 100));
    tick(0.5f);
    EXPECT_EQ(node->getOpacity(), 127);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 0));
}

TEST_F(ReverseTest, JumpHopsAndLands) {
    node->setPosition(Point(0, 0));
    node->runAction(JumpBy::create(1, Point(100, 0), 40, 2));
    tick(0.125f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 30); // a quarter into the first hop: 4*40*0.25*0.75
    tick(0.125f);
    // Halfway through the first hop is its peak: 4 * 40 * 0.5 * 0.5 = 40.
    EXPECT_FLOAT_EQ(node->getPositionY(), 40);
    tick(0.25f);
    // Half the time is one whole hop of the two, so the node touches down between them.
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4f);
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4f);
}

} // namespace
