/*
 * Maps normalised time to eased progress with one closed formula per curve. A result depends only
 * on t and the instance's parameters, and nothing is remembered between calls, so many actions can
 * share an instance. Input is not clamped, and several curves leave 0..1 on purpose to pull back
 * or overshoot.
 */
#include "Extends/action/Interpolator.h"
#include <cmath>

namespace elf {

namespace {

const float kPi = 3.1415927f;

// The bounce-out shape shared by the three EaseBounce curves; the thresholds
// are compared in double.
float bounceOut(float t) {
    double d = t;
    if (d < 1 / 2.75) return 7.5625f * t * t;
    if (d < 2 / 2.75) {
        // Each later arc is the same parabola moved to a new centre and raised so that it meets
        // its neighbour at 1. At t = 1 / 2.75 the first arc gives 1, and here u is about -0.1818,
        // so 0.25 + 0.75 is 1 again.
        float u = t - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (d < 2.5 / 2.75) {
        float u = t - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    float u = t - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}

float bounceShape(float x) { return 8.0f * x * x; }

} // namespace

float _Linear::getInterpolation(float t) const { return t; }

float _Acce::getInterpolation(float t) const {
    // mFactor picks the branch but mDoubleFactor is the exponent, so the two must change together.
    if (mFactor == 1.0f) return t * t;
    return powf(t, static_cast<float>(mDoubleFactor));
}

float _Dece::getInterpolation(float t) const {
    if (mFactor == 1.0f) return 1.0f - (1.0f - t) * (1.0f - t);
    return 1.0f - powf(1.0f - t, mFactor + mFactor);
}

float _AcceDece::getInterpolation(float t) const { return cosf((t + 1.0f) * kPi) * 0.5f + 0.5f; }

// With tension 2 the result is negative until t = 2/3; t = 0.5 gives 0.25 * (1.5 - 2) = -0.125.
float _Anticipate::getInterpolation(float t) const { return t * t * ((mTension + 1.0f) * t - mTension); }

float _AnticipateOvershoot::getInterpolation(float t) const {
    float T = mTension;
    if (t < 0.5f) {
        float s = 2.0f * t;
        return 0.5f * s * s * ((T + 1.0f) * s - T);
    }
    // s runs from -1 to 0 here, and both halves meet at 0.5. With tension 3, t = 0.25 gives -0.125
    // and t = 0.75 gives 1.125.
    float s = 2.0f * t - 2.0f;
    return 0.5f * (s * s * ((T + 1.0f) * s + T) + 2.0f);
}

float _Overshoot::getInterpolation(float t) const {
    float u = t - 1.0f;
    return u * u * ((mTension + 1.0f) * u + mTension) + 1.0f;
}

float _Bounce::getInterpolation(float t) const {
    float s = 1.1226f * t;
    if (s < 0.3535f) return bounceShape(s);
    if (s < 0.7408f) return bounceShape(s - 0.54719f) + 0.7f;
    if (s < 0.9644f) return bounceShape(s - 0.8526f) + 0.9f;
    return bounceShape(s - 1.0435f) + 0.95f;
}

// With one cycle this goes 0, 1, 0, -1, 0 at quarter steps, so it ends where it began, not at 1.
float _Cycle::getInterpolation(float t) const { return sinf((mCycles + mCycles) * kPi * t); }

_Viscous::_Viscous() {
    // The factor must be 1 while the raw end value is measured, because getInterpolation
    // multiplies by it. With scale 8 the raw value is about 0.99942, which gives a factor of about
    // 1.00058.
    mNormalize = 1.0f;
    mNormalize = 1.0f / getInterpolation(1.0f);
}

float _Viscous::getInterpolation(float t) const {
    float x = mScale * t;
    if (x < 1.0f) return (x - (1.0f - expf(-x))) * mNormalize;
    return ((1.0f - expf(1.0f - x)) * 0.63212055f + 0.36787945f) * mNormalize;
}

float _EaseSineIn::getInterpolation(float t) const { return static_cast<float>(1.0 - std::cos(kPi * t * 0.5)); }

float _EaseSineOut::getInterpolation(float t) const { return static_cast<float>(std::sin(kPi * t * 0.5)); }

float _EaseSineInOut::getInterpolation(float t) const {
    return static_cast<float>((std::cos(static_cast<double>(kPi * t)) - 1.0) * -0.5);
}

float _EaseExponentialIn::getInterpolation(float t) const {
    // The formula would give 2^-10 - 0.001 here, slightly below zero.
    if (t == 0.0f) return 0.0f;
    return static_cast<float>(std::pow(2.0, 10.0 * (t - 1.0f))) - 0.001f;
}

float _EaseExponentialOut::getInterpolation(float t) const {
    // The formula would stop at 1 - 2^-10, about 0.999, so the end is returned exactly.
    if (t == 1.0f) return 1.0f;
    return static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
}

float _EaseExponentialInOut::getInterpolation(float t) const {
    float s = 2.0f * t;
    if (s < 1.0f) return static_cast<float>(0.5 * std::pow(2.0, 10.0 * (s - 1.0f)));
    return static_cast<float>(0.5 * (2.0 - std::pow(2.0, -10.0 * (s - 1.0f))));
}

float _EaseBounceOut::getInterpolation(float t) const { return bounceOut(t); }

// The bounce-out curve turned round in both time and value, which puts the small bounces at the
// start.
float _EaseBounceIn::getInterpolation(float t) const { return 1.0f - bounceOut(1.0f - t); }

float _EaseBounceInOut::getInterpolation(float t) const {
    if (t < 0.5f) return 0.5f * (1.0f - bounceOut(1.0f - 2.0f * t));
    return 0.5f * bounceOut(2.0f * t - 1.0f) + 0.5f;
}

float _EaseBackIn::getInterpolation(float t) const { return t * t * (2.70158f * t - 1.70158f); }

float _EaseBackOut::getInterpolation(float t) const {
    float u = t - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}

float _EaseBackInOut::getInterpolation(float t) const {
    float s = 2.0f * t;
    // Both halves give 0.5 at t = 0.5: s = 1 makes the bracket 1 here, and u = -1 makes it -1
    // below.
    if (s < 1.0f) return 0.5f * s * s * (3.5949094f * s - 2.5949094f);
    float u = s - 2.0f;
    return 0.5f * u * u * (3.5949094f * u + 2.5949094f) + 1.0f;
}

} // namespace elf
