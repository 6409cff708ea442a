/*
 * Declares interval actions that wrap another interval action and reshape its progress with the
 * curves in the ease namespace. ActionInterval::step still advances elapsed time linearly and
 * clamps progress to 0..1; the virtual update then receives that value, and each concrete ease
 * overrides it with its own. Neither step nor isDone is overridden here, so a curve changes how
 * the motion is spread, not how elapsed time is counted. The wrapped action sits in ActionEase,
 * while rate and period live in intermediate bases shared by their families.
 */
#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// The easing curves, each mapping 0 to 0 and 1 to 1.
namespace ease {
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceTime(float t); // the bounce shape itself (= bounceOut)
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
} // namespace ease

// Runs an interval action with its time bent by a curve.
class ActionEase : public ActionInterval {
public:
    // Each subclass declares its own static create, which hides this one and returns the subclass
    // type.
    static ActionEase* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;
    // Returns a borrowed pointer; the reference stays with _inner.
    ActionInterval* getInnerAction() const { return _inner.get(); }

    ActionEase* copy() override;
    // The return type is the general ActionInterval, so a reverse may be of a different class than
    // the action it came from.
    ActionInterval* reverse() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // Holds the wrapped action for as long as the ease lives.
    RefPtr<ActionInterval> _inner;
};

// Eases with a power curve.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }
    // Stores the value as given, with no range check.
    void setRate(float r) { _rate = r; }

protected:
    float _rate = 2;
};

// The fixed-curve eases all have the same shape.
#define ENGINE_EASE_CLASS(Name, Base)              \
    class Name : public Base {                     \
    public:                                        \
        static Name* create(ActionInterval* action); \
        void update(float t) override;             \
        Name* copy() override;                     \
        ActionInterval* reverse() override;        \
    };

// The rate eases take the rate as a second argument.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    void update(float t) override;
    EaseIn* copy() override;
    ActionInterval* reverse() override;
};
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    void update(float t) override;
    EaseOut* copy() override;
    ActionInterval* reverse() override;
};
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    void update(float t) override;
    EaseInOut* copy() override;
    ActionInterval* reverse() override;
};

// Each use of the macro declares a whole class with create, update, copy and reverse; their
// definitions must be supplied separately for every name listed.
ENGINE_EASE_CLASS(EaseExponentialIn, ActionEase)
ENGINE_EASE_CLASS(EaseExponentialOut, ActionEase)
ENGINE_EASE_CLASS(EaseExponentialInOut, ActionEase)
ENGINE_EASE_CLASS(EaseSineIn, ActionEase)
ENGINE_EASE_CLASS(EaseSineOut, ActionEase)
ENGINE_EASE_CLASS(EaseSineInOut, ActionEase)

// Elastic eases swing with a period (0.3 by default).
class EaseElastic : public ActionEase {
public:
    static EaseElastic* create(ActionInterval* action, float period = 0.3f);
    // Hides ActionEase::initWithAction rather than overriding it, as neither is virtual. A call
    // through an ActionEase pointer takes the one-argument form and leaves _period at its current
    // value.
    bool initWithAction(ActionInterval* action, float period = 0.3f);
    float getPeriod() const { return _period; }
    void setPeriod(float p) { _period = p; }
    EaseElastic* copy() override;
    ActionInterval* reverse() override;

protected:
    float _period = 0.3f;
};
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    void update(float t) override;
    EaseElasticIn* copy() override;
    ActionInterval* reverse() override;
};
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    void update(float t) override;
    EaseElasticOut* copy() override;
    ActionInterval* reverse() override;
};
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    void update(float t) override;
    EaseElasticInOut* copy() override;
    ActionInterval* reverse() override;
};

// The bounce base runs its action unchanged; its subclasses bounce.
class EaseBounce : public ActionEase {
public:
    static EaseBounce* create(ActionInterval* action);
    // The ease:: qualifier is required: an unqualified bounceTime would find this method and
    // recurse without end.
    float bounceTime(float t) { return ease::bounceTime(t); }
    EaseBounce* copy() override;
    ActionInterval* reverse() override;
};
// These derive from EaseBounce instead of ActionEase, so the bounceTime helper is available in
// their updates.
ENGINE_EASE_CLASS(EaseBounceIn, EaseBounce)
ENGINE_EASE_CLASS(EaseBounceOut, EaseBounce)
ENGINE_EASE_CLASS(EaseBounceInOut, EaseBounce)

ENGINE_EASE_CLASS(EaseBackIn, ActionEase)
ENGINE_EASE_CLASS(EaseBackOut, ActionEase)
ENGINE_EASE_CLASS(EaseBackInOut, ActionEase)

#undef ENGINE_EASE_CLASS

} // namespace engine
