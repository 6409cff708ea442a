/*
 * Checks the easing wrappers around interval actions against one shared table of curves. Each
 * table row names an ease, builds it around a given inner action, and lists sample times with
 * their eased values. The tests loop over that table and judge a curve by where it puts a moving
 * node, either by calling update() directly or by letting the manager run it; the mirror test
 * calls the curve functions themselves. A new ease added to the table is therefore covered by the
 * sampling, duration, landing and reverse tests.
 */
#include "ActionTestSupport.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionMotion.h"
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> make;
    std::vector<std::pair<float, float>> values; // (t, eased t)
};

// Values worked out by hand from the curves' definitions.
const std::vector<EaseCase>& easeCases() {
    // Rate 2 means squaring for EaseIn, so 0.5 gives 0.25, and a square root for EaseOut, so 0.25
    // gives 0.5. EaseExponentialIn at 0.5 is 2^-5 - 0.001 = 0.03025. Values outside 0 to 1 are
    // real overshoot of the elastic and back curves, not mistakes.
    static const std::vector<EaseCase> cases = {
        {"EaseIn rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, {{0, 0}, {0.5f, 0.25f}, {1, 1}}},
        {"EaseOut rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, {{0, 0}, {0.25f, 0.5f}, {1, 1}}},
        {"EaseInOut rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         {{0, 0}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {1, 1}}},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         {{0, 0}, {0.5f, 0.03025f}, {1, 1}}},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         {{0, 0}, {0.5f, 0.96875f}, {1, 1}}},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         {{0, 0}, {0.25f, 0.015625f}, {0.5f, 0.5f}, {0.75f, 0.984375f}, {1, 1}}},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, {{0, 0}, {0.5f, 0.2928932f}, {1, 1}}},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, {{0, 0}, {0.5f, 0.7071068f}, {1, 1}}},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
         {{0, 0}, {0.25f, 0.1464466f}, {0.5f, 0.5f}, {1, 1}}},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         {{0, 0}, {0.5f, -0.015625f}, {1, 1}}},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); },
         {{0, 0}, {0.5f, 1.015625f}, {1, 1}}},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         {{0, 0}, {0.25f, -0.0078125f}, {0.75f, 1.0078125f}, {1, 1}}},
        {"EaseElasticOut period 0.6", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.6f); },
         {{0, 0}, {0.3f, 1.125f}, {1, 1}}},
        {"EaseBounce runs unchanged", [](ActionInterval* a) { return EaseBounce::create(a); },
         {{0, 0}, {0.3f, 0.3f}, {1, 1}}},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); },
         {{0, 0}, {0.2f, 0.3025f}, {0.5f, 0.765625f}, {1, 1}}},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); },
         {{0, 0}, {0.5f, 0.234375f}, {0.8f, 0.6975f}, {1, 1}}},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
         {{0, 0}, {0.25f, 0.1171875f}, {0.75f, 0.8828125f}, {1, 1}}},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, {{0, 0}, {0.5f, -0.0876975f}, {1, 1}}},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, {{0, 0}, {0.5f, 1.0876975f}, {1, 1}}},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); },
         {{0, 0}, {0.25f, -0.0996818f}, {0.5f, 0.5f}, {0.75f, 1.0996818f}, {1, 1}}},
    };
    return cases;
}

class EaseTest : public actions_test::ActionTest {};

// Each ease drives a 100-point move, so the position shows the eased time.
TEST_F(EaseTest, EveryEaseBendsTimeAsItsCurveSays) {
    for (const auto& c : easeCases()) {
        for (auto [t, expected] : c.values) {
            // MoveBy starts from where the node stands, so the position is put back to zero before
            // every sample.
            node->setPosition(Point(0, 0));
            RefPtr<ActionInterval> eased(c.make(MoveBy::create(1, Point(100, 0))));
            ASSERT_TRUE(eased) << c.name;
            // Started and updated by hand, without the manager, so t is exactly the sample value
            // and samples do not depend on each other.
            eased->startWithTarget(node);
            eased->update(t);
            // 0.01 on a 100-point move allows the eased time to be off by 0.0001.
            EXPECT_NEAR(node->getPositionX(), 100 * expected, 0.01f) << c.name << " at t=" << t;
        }
    }
}

TEST_F(EaseTest, EasesKeepTheDurationOfWhatTheyWrap) {
    for (const auto& c : easeCases()) {
        RefPtr<ActionInterval> eased(c.make(MoveBy::create(1.5f, Point(100, 0))));
        EXPECT_FLOAT_EQ(eased->getDuration(), 1.5f) << c.name;
    }
}

// An eased action run by the manager lands exactly on its target.
TEST_F(EaseTest, EasedMovesEndExactlyOnTheTarget) {
    for (const auto& c : easeCases()) {
        node->setPosition(Point(0, 0));
        node->runAction(c.make(MoveTo::create(1, Point(64, 32))));
        tick(0.125f, 8);
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << c.name;
        // Exact comparison: at the end the curve has to yield 1 with no rounding left over, or the
        // node would rest beside the target.
        EXPECT_EQ(node->getPositionX(), 64.0f) << c.name;
        EXPECT_EQ(node->getPositionY(), 32.0f) << c.name;
    }
}

// Reversing an ease reverses the inner action and mirrors the curve, so running
// an ease and then its reverse comes back to the start.
TEST_F(EaseTest, ReversedEasesComeBack) {
    for (const auto& c : easeCases()) {
        node->setPosition(Point(10, 10));
        RefPtr<ActionInterval> eased(c.make(MoveBy::create(1, Point(40, -20))));
        ActionInterval* back = eased->reverse();
        ASSERT_TRUE(back) << c.name;
        // Forward to (50, -10) in one second and back in the next; the eight steps cover both. The
        // reverse starts where the ease stopped, so an error at either end shows in the final
        // position.
        node->runAction(Sequence::createWithTwoActions(eased, back));
        tick(0.25f, 8);
        EXPECT_NEAR(node->getPositionX(), 10, 1e-4f) << c.name;
        EXPECT_NEAR(node->getPositionY(), 10, 1e-4f) << c.name;
    }
}

TEST_F(EaseTest, MirroredCurvesPairUp) {
    // In and out curves are mirror images: in(t) = 1 - out(1 - t).
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
        // For example bounceOut(0.2) = 0.3025, so bounceIn(0.8) must be 0.6975, as the table above
        // also has it.
        EXPECT_NEAR(ease::bounceIn(t), 1 - ease::bounceOut(1 - t), 1e-6f);
        EXPECT_NEAR(ease::sineIn(t), 1 - ease::sineOut(1 - t), 1e-6f);
        EXPECT_NEAR(ease::backIn(t), 1 - ease::backOut(1 - t), 1e-5f);
        // Both sides take the same period; the pairing holds only between curves of equal period.
        EXPECT_NEAR(ease::elasticIn(t, 0.3f), 1 - ease::elasticOut(1 - t, 0.3f), 1e-5f);
    }
}

TEST_F(EaseTest, NullInnerActionGivesNoEase) {
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseElasticInOut::create(nullptr, 0.3f), nullptr);
}

} // namespace
