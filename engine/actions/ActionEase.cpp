/*
 * Reshapes the progress of an interval action over time. The functions in the ease namespace map a
 * linear t to a curved one, and the ease classes pass the result to their inner action's update.
 * An ease takes its duration from the inner action and hands start and stop on to it, but sets its
 * progress directly instead of stepping it. Copy and reverse build a new ease around the copied or
 * reversed inner action and give null when that is null. Elastic and back curves leave the range 0
 * to 1 on the way, so the inner action has to accept such values.
 */
#include "engine/actions/ActionEase.h"
#include "engine/base/Assert.h"
#include <cmath>

namespace engine {

namespace ease {

static const float kPi = 3.14159265358979f;

// With rate 2, t = 0.5 gives 0.25, a slow start for rates above 1.
float rateIn(float t, float rate) { return std::pow(t, rate); }
// Undoes rateIn of the same rate: with rate 2, t = 0.25 gives 0.5.
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }

// Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float rateInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

// The exponential curves are pinned to their end points: the pure formulas stop
// a thousandth short of them.
float exponentialIn(float t) {
    // The power is still 2^-10, about 0.00098, at t = 0; subtracting 0.001 brings the curve down
    // to almost 0 there, and the two tests make both ends exact.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, 10 * (t - 1)) - 0.001f;
}

float exponentialOut(float t) {
    // Only the far end needs a test: at t = 0 the formula is -1 + 1, exactly 0.
    if (t >= 1) return 1;
    return -std::pow(2.0f, -10 * t) + 1;
}

float exponentialInOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Stretches t to 0..2, one unit per half; both formulas give 0.5 at the middle.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (-std::pow(2.0f, -10 * (t - 1)) + 2);
}

float sineIn(float t) {
    // The float cosine of a quarter turn is not exactly 0, so the end is set by hand. Halfway the
    // curve is at about 0.29, and sineOut at about 0.71.
    if (t >= 1) return 1;
    return -std::cos(t * kPi / 2) + 1;
}
float sineOut(float t) { return t >= 1 ? 1 : std::sin(t * kPi / 2); }
float sineInOut(float t) { return t >= 1 ? 1 : -0.5f * (std::cos(kPi * t) - 1); }

// A sine wave whose swing grows as t nears 1. The shift s of a quarter period puts the sine at -1
// when t reaches 1, and the leading minus makes that an arrival at exactly the target. The period
// is measured in units of the whole duration.
float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}

float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    float s = period / 4;
    // The swing shrinks around 1 and passes beyond it: with period 0.3, t = 0.1 gives 0.5 * 0.5 +
    // 1 = 1.25.
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}

float elasticInOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    // A zero period would divide by zero below, so 0.45 takes its place.
    if (period == 0) period = 0.3f * 1.5f;
    float s = period / 4;
    // Maps t to -1..1, so the sign picks the half: growing swings before the middle, fading ones
    // after it, both at 0.5 where they meet.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

// Four parabolas joined where they touch 1. Since 7.5625 is 2.75 squared, the first reaches 1 at t
// = 1/2.75. Each later one is centred in its stretch and dips less: the second to 0.75, the third
// to 0.9375, the last to 0.984375. At the edges of the second, 0.5/2.75 from its centre, the
// square adds 0.25 and the value is 1 again. Changing one constant alone opens a jump between
// pieces.
float bounceTime(float t) {
    if (t >= 1) return 1;
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The same bounces turned round in time and value, so the small ones come first.
float bounceIn(float t) { return 1 - bounceTime(1 - t); }
float bounceOut(float t) { return bounceTime(t); }

float bounceInOut(float t) {
    // Each half squeezes a full bounce curve into half the time and half the height, meeting at
    // 0.5.
    if (t < 0.5f) return (1 - bounceTime(1 - t * 2)) * 0.5f;
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}

float backIn(float t) {
    if (t == 0 || t == 1) return t;
    const float overshoot = 1.70158f;
    // The subtracted term wins for small t, so the motion first backs away: t = 0.5 gives about
    // -0.088.
    return t * t * ((overshoot + 1) * t - overshoot);
}

float backOut(float t) {
    if (t == 0 || t == 1) return t;
    const float overshoot = 1.70158f;
    // Shifts t to -1..0, making this the mirror of backIn: t = 0.5 gives about 1.088, past the
    // target.
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

float backInOut(float t) {
    if (t == 0 || t == 1) return t;
    // The larger factor makes up for halving the height of each half; at t = 0.25 the curve is at
    // about -0.1.
    const float overshoot = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t -= 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}

} // namespace ease

// ------------------------------------------------------------------ ActionEase

ActionEase* ActionEase::create(ActionInterval* action) {
    auto* a = new ActionEase();
    if (a->initWithAction(action)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        ENGINE_ASSERT(false, "an ease needs an action");
        return false;
    }
    // The ease lasts as long as its inner action; a curve changes the pace, not the length.
    initWithDuration(action->getDuration());
    _inner = action;
    return true;
}

ActionEase::~ActionEase() = default;

ActionEase* ActionEase::copy() {
    ActionInterval* a = _inner->copy();
    return a ? create(a) : nullptr;
}

ActionInterval* ActionEase::reverse() {
    ActionInterval* a = _inner->reverse();
    return a ? create(a) : nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action reads its starting state here, so this has to happen before the first
    // update.
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The base ease passes t on unchanged; the curved classes replace this.
void ActionEase::update(float t) { _inner->update(t); }

// Builds an ease of type T around a (possibly null) inner action.
template <class T, class... Args>
static T* makeEase(ActionInterval* inner, Args... args) {
    // Returning early keeps a failed copy or reverse away from the assertion in initWithAction.
    if (!inner) return nullptr;
    return T::create(inner, args...);
}

// ------------------------------------------------------------------ rate eases

#define ENGINE_RATE_EASE(Name, Curve, ReverseName, ReverseRate)                      \
    Name* Name::create(ActionInterval* action, float rate) {                         \
        auto* a = new Name();                                                        \
        if (!a->initWithAction(action)) {                                            \
            delete a;                                                                \
            return nullptr;                                                          \
        }                                                                            \
        a->_rate = rate;                                                             \
        return autoreleased(a);                                                      \
    }                                                                                \
    void Name::update(float t) { _inner->update(ease::Curve(t, _rate)); }            \
    Name* Name::copy() { return makeEase<Name>(_inner->copy(), _rate); }             \
    ActionInterval* Name::reverse() { return makeEase<ReverseName>(_inner->reverse(), ReverseRate); }

// Reversing in and out keeps the class and inverts the rate: rate 2 becomes 0.5. The in-out curve
// is symmetric about its middle, so its rate stays.
ENGINE_RATE_EASE(EaseIn, rateIn, EaseIn, 1 / _rate)
ENGINE_RATE_EASE(EaseOut, rateOut, EaseOut, 1 / _rate)
ENGINE_RATE_EASE(EaseInOut, rateInOut, EaseInOut, _rate)
#undef ENGINE_RATE_EASE

// ------------------------------------------------------------------ fixed curves

#define ENGINE_FIXED_EASE(Name, Curve, ReverseName)                                  \
    Name* Name::create(ActionInterval* action) {                                     \
        auto* a = new Name();                                                        \
        if (a->initWithAction(action)) return autoreleased(a);                       \
        delete a;                                                                    \
        return nullptr;                                                              \
    }                                                                                \
    void Name::update(float t) { _inner->update(ease::Curve(t)); }                   \
    Name* Name::copy() { return makeEase<Name>(_inner->copy()); }                    \
    ActionInterval* Name::reverse() { return makeEase<ReverseName>(_inner->reverse()); }

ENGINE_FIXED_EASE(EaseExponentialIn, exponentialIn, EaseExponentialOut)
ENGINE_FIXED_EASE(EaseExponentialOut, exponentialOut, EaseExponentialIn)
ENGINE_FIXED_EASE(EaseExponentialInOut, exponentialInOut, EaseExponentialInOut)
ENGINE_FIXED_EASE(EaseSineIn, sineIn, EaseSineOut)
ENGINE_FIXED_EASE(EaseSineOut, sineOut, EaseSineIn)
ENGINE_FIXED_EASE(EaseSineInOut, sineInOut, EaseSineInOut)
ENGINE_FIXED_EASE(EaseBounceIn, bounceIn, EaseBounceOut)
ENGINE_FIXED_EASE(EaseBounceOut, bounceOut, EaseBounceIn)
ENGINE_FIXED_EASE(EaseBounceInOut, bounceInOut, EaseBounceInOut)
ENGINE_FIXED_EASE(EaseBackIn, backIn, EaseBackOut)
ENGINE_FIXED_EASE(EaseBackOut, backOut, EaseBackIn)
ENGINE_FIXED_EASE(EaseBackInOut, backInOut, EaseBackInOut)
#undef ENGINE_FIXED_EASE

EaseBounce* EaseBounce::create(ActionInterval* action) {
    auto* a = new EaseBounce();
    if (a->initWithAction(action)) return autoreleased(a);
    delete a;
    return nullptr;
}
EaseBounce* EaseBounce::copy() { return makeEase<EaseBounce>(_inner->copy()); }
// Reverses into its own class, since it stands for no particular direction of bounce.
ActionInterval* EaseBounce::reverse() { return makeEase<EaseBounce>(_inner->reverse()); }

// ------------------------------------------------------------------ elastic

EaseElastic* EaseElastic::create(ActionInterval* action, float period) {
    auto* a = new EaseElastic();
    if (a->initWithAction(action, period)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    // The base check comes first, so a null action fails before the period is stored and create
    // deletes the object.
    if (!ActionEase::initWithAction(action)) return false;
    _period = period;
    return true;
}

EaseElastic* EaseElastic::copy() { return makeEase<EaseElastic>(_inner->copy(), _period); }
ActionInterval* EaseElastic::reverse() { return makeEase<EaseElastic>(_inner->reverse(), _period); }

// Differs from the fixed curves in carrying the period along: creation goes through EaseElastic's
// initWithAction, and copies and reverses are given the same period.
#define ENGINE_ELASTIC_EASE(Name, Curve, ReverseName)                                \
    Name* Name::create(ActionInterval* action, float period) {                       \
        auto* a = new Name();                                                        \
        if (a->initWithAction(action, period)) return autoreleased(a);               \
        delete a;                                                                    \
        return nullptr;                                                              \
    }                                                                                \
    void Name::update(float t) { _inner->update(ease::Curve(t, _period)); }          \
    Name* Name::copy() { return makeEase<Name>(_inner->copy(), _period); }           \
    ActionInterval* Name::reverse() { return makeEase<ReverseName>(_inner->reverse(), _period); }

// In and out reverse into each other; in-out reverses into itself.
ENGINE_ELASTIC_EASE(EaseElasticIn, elasticIn, EaseElasticOut)
ENGINE_ELASTIC_EASE(EaseElasticOut, elasticOut, EaseElasticIn)
ENGINE_ELASTIC_EASE(EaseElasticInOut, elasticInOut, EaseElasticInOut)
#undef ENGINE_ELASTIC_EASE

} // namespace engine
