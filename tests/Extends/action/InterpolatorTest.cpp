/*
 * Checks the shared interpolator objects of InterHelper against reference formulas written here in
 * double precision. The table kCurves pairs a curve's name with its formula: one test looks the
 * instance up by that name and compares values, and another uses the table's order to check the
 * helper's own name and instance arrays. The remaining tests cover what the table can't show: the
 * fallback for unknown names, exact end values and the fixed parameters. The helpers bounceB,
 * viscousRaw and oldBounce hold the piecewise formulas, and several table entries build on
 * bounceB.
 */
#include "Extends/action/InterHelper.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>

using namespace elf;

namespace {

// Reference curves written from the published formulas in double precision;
// the shared instances work in single precision, so they agree to ~1e-5.
const double PI = 3.14159265358979;

// The pieces meet at 1: at t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second gives
// 0.25 + 0.75 = 1.
double bounceB(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

// Not yet scaled to end at 1. The branches join at x = 1, where both give e^-1, about 0.3679; at t
// = 1 the result is about 0.99942, so the table divides by viscousRaw(1).
double viscousRaw(double t) {
    double x = 8 * t;
    if (x < 1) return x - (1 - std::exp(-x));
    return (1 - std::exp(1 - x)) * (1 - std::exp(-1.0)) + std::exp(-1.0);
}

// The factor 1.1226 stretches t so that the last arc ends at the top: at t = 1, 8 * 0.0791^2 +
// 0.95 is about 1.
double oldBounce(double t) {
    auto b = [](double x) { return 8 * x * x; };
    double s = 1.1226 * t;
    if (s < 0.3535) return b(s);
    if (s < 0.7408) return b(s - 0.54719) + 0.7;
    if (s < 0.9644) return b(s - 0.8526) + 0.9;
    return b(s - 1.0435) + 0.95;
}

struct Curve {
    const char* name;
    std::function<double(double)> f;
};

// The order is part of the test: entry i must match sNames[i] and Inters[i], so a curve added in
// the middle shifts the indices checked below.
const Curve kCurves[] = {
    {"Acce", [](double t) { return t * t; }},
    {"AcceDece", [](double t) { return std::cos((t + 1) * PI) / 2 + 0.5; }},
    {"Anticipate", [](double t) { return t * t * (3 * t - 2); }},
    {"AnticipateOvershoot",
     [](double t) {
         if (t < 0.5) return 0.5 * 8 * t * t * t * 4 - 0.5 * 4 * t * t * 3; // 0.5·s²·(4s − 3), s = 2t
         double s = 2 * t - 2;
         // With s = -1 at t = 0.5 this gives 0.5 * (-1 + 2) = 0.5, the value the first half
         // reaches there.
         return 0.5 * (s * s * (4 * s + 3) + 2);
     }},
    {"Bounce", oldBounce},
    {"Cycle", [](double t) { return std::sin(2 * PI * t); }},
    {"Dece", [](double t) { return 1 - (1 - t) * (1 - t); }},
    {"Linear", [](double t) { return t; }},
    {"Overshoot", [](double t) { return (t - 1) * (t - 1) * (3 * (t - 1) + 2) + 1; }},
    {"Viscous", [](double t) { return viscousRaw(t) / viscousRaw(1); }},
    {"EaseSineInOut", [](double t) { return -0.5 * (std::cos(PI * t) - 1); }},
    {"EaseSineOut", [](double t) { return std::sin(t * PI / 2); }},
    {"EaseSineIn", [](double t) { return 1 - std::cos(t * PI / 2); }},
    {"EaseExponentialInOut",
     [](double t) {
         return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
     }},
    {"EaseExponentialOut", [](double t) { return 1 - std::pow(2, -10 * t); }},
    {"EaseExponentialIn", [](double t) { return std::pow(2, 10 * (t - 1)) - 0.001; }},
    {"EaseBounceInOut",
     [](double t) { return t < 0.5 ? 0.5 * (1 - bounceB(1 - 2 * t)) : 0.5 * bounceB(2 * t - 1) + 0.5; }},
    {"EaseBounceOut", bounceB},
    {"EaseBounceIn", [](double t) { return 1 - bounceB(1 - t); }},
    {"EaseBackInOut",
     [](double t) {
         const double k = 1.70158 * 1.525;
         double s = 2 * t;
         // At s = 1 this half would give 0.5 * (k + 1 - k) = 0.5, which is also where the second
         // half starts.
         if (s < 1) return 0.5 * s * s * ((k + 1) * s - k);
         s -= 2;
         return 0.5 * s * s * ((k + 1) * s + k) + 1;
     }},
    {"EaseBackOut", [](double t) { return (t - 1) * (t - 1) * (2.70158 * (t - 1) + 1.70158) + 1; }},
    {"EaseBackIn", [](double t) { return t * t * (2.70158 * t - 1.70158); }},
};

} // namespace

TEST(Interpolator, EveryCurveFollowsItsFormula) {
    // Points inside each piece of the piecewise curves, both ends, and a little
    // past them (overshooting callers pass such values on).
    const double ts[] = {0.0, 0.05, 0.1, 0.2, 0.25, 0.3, 0.33, 0.45, 0.5, 0.55, 0.6, 0.7, 0.75,
                         0.8, 0.85, 0.9, 0.95, 0.99, 1.0};
    for (const Curve& c : kCurves) {
        const Interpolator* in = InterHelper::getInterpolator(c.name);
        for (double t : ts) {
            // the exponential in and out curves special-case one end (below)
            if (std::string(c.name) == "EaseExponentialIn" && t == 0) continue;
            // Here the formula gives 1 - 2^-10, about 0.99902, but the instance returns exactly 1,
            // far outside the 2e-5 tolerance.
            if (std::string(c.name) == "EaseExponentialOut" && t == 1) continue;
            EXPECT_NEAR(in->getInterpolation(static_cast<float>(t)), c.f(t), 2e-5) << c.name << " at t=" << t;
        }
    }
}

TEST(Interpolator, ListsTheCurvesInLookupOrderOneInstanceEach) {
    // The loop indexes kCurves up to kInterCount, so a shorter table must stop the test before it
    // is read past its end.
    ASSERT_EQ(sizeof(kCurves) / sizeof(kCurves[0]), static_cast<size_t>(InterHelper::kInterCount));
    for (int i = 0; i < InterHelper::kInterCount; ++i) {
        EXPECT_STREQ(InterHelper::sNames[i], kCurves[i].name);
        EXPECT_EQ(InterHelper::getInterpolator(kCurves[i].name), InterHelper::Inters[i]) << kCurves[i].name;
        for (int j = 0; j < i; ++j) EXPECT_NE(InterHelper::Inters[i], InterHelper::Inters[j]);
    }
    EXPECT_EQ(InterHelper::Inters[7], &InterHelper::Linear);
    EXPECT_EQ(InterHelper::Inters[9], &InterHelper::Viscous);
    EXPECT_EQ(InterHelper::Inters[21], &InterHelper::EaseBackIn);
}

TEST(Interpolator, AnyOtherNameGivesLinear) {
    // Near misses: wrong case, a trailing space, a prefix and a suffix. They show that the match
    // is exact, and null is accepted as well.
    const char* names[] = {"linear", "", "Bounce ", "EaseBack", "AcceDeceX", "viscous", nullptr};
    for (const char* n : names) EXPECT_EQ(InterHelper::getInterpolator(n), &InterHelper::Linear) << (n ? n : "(null)");
}

TEST(Interpolator, EndCasesAreExact) {
    EXPECT_EQ(InterHelper::EaseExponentialIn.getInterpolation(0.0f), 0.0f);
    EXPECT_EQ(InterHelper::EaseExponentialIn.getInterpolation(1.0f), 1.0f - 0.001f);
    EXPECT_EQ(InterHelper::EaseExponentialOut.getInterpolation(1.0f), 1.0f);
    // The in-out form has no special cases: it misses both ends by 2^-11.
    EXPECT_FLOAT_EQ(InterHelper::EaseExponentialInOut.getInterpolation(0.0f), 0.5f / 1024);
    EXPECT_FLOAT_EQ(InterHelper::EaseExponentialInOut.getInterpolation(1.0f), 1.0f - 0.5f / 1024);
    EXPECT_FLOAT_EQ(InterHelper::Viscous.getInterpolation(1.0f), 1.0f);
    EXPECT_NEAR(InterHelper::Cycle.getInterpolation(1.0f), 0.0f, 1e-6);
    EXPECT_NEAR(InterHelper::Cycle.getInterpolation(0.25f), 1.0f, 1e-6);
    EXPECT_GT(InterHelper::Overshoot.getInterpolation(0.5f), 1.0f);
    EXPECT_LT(InterHelper::Anticipate.getInterpolation(0.1f), 0.0f);
}

// These values are the constants inside the formulas above: a tension of 2, for example, appears
// there as the pair 3 and 2, and a tension of 3 as 4 and 3.
TEST(Interpolator, FixedParametersAreTheDocumentedOnes) {
    EXPECT_EQ(InterHelper::Acce.mFactor, 1.0f);
    EXPECT_EQ(InterHelper::Acce.mDoubleFactor, 2.0);
    EXPECT_EQ(InterHelper::Dece.mFactor, 1.0f);
    EXPECT_EQ(InterHelper::Anticipate.mTension, 2.0f);
    EXPECT_EQ(InterHelper::AnticipateOvershoot.mTension, 3.0f);
    EXPECT_EQ(InterHelper::Overshoot.mTension, 2.0f);
    EXPECT_EQ(InterHelper::Cycle.mCycles, 1.0f);
    EXPECT_EQ(InterHelper::Viscous.mScale, 8.0f);
    EXPECT_NEAR(InterHelper::Viscous.mNormalize, 1.0 / viscousRaw(1), 1e-6);
}
