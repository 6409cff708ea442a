#pragma once

namespace elf {

// An easing curve over normalised time. Instances are shared, stateless and
// live for the whole process (see InterHelper), so the class owns nothing and
// is never deleted through a base pointer.
class Interpolator {
public:
    virtual float getInterpolation(float t) const = 0;
};

// The concrete curves. Parameters are fixed when an instance is made; the
// constructors are constexpr so that the shared instances are ready before any
// other static initialiser could ask for one.
class _Linear : public Interpolator {
public:
    float getInterpolation(float t) const override;
};

class _Acce : public Interpolator {
public:
    constexpr _Acce() = default;
    float getInterpolation(float t) const override;
    float mFactor = 1.0f;
    double mDoubleFactor = 2.0; // 2 × mFactor, the exponent when the factor is not 1
};

class _Dece : public Interpolator {
public:
    constexpr _Dece() = default;
    float getInterpolation(float t) const override;
    float mFactor = 1.0f;
};

class _AcceDece : public Interpolator {
public:
    float getInterpolation(float t) const override;
};

class _Anticipate : public Interpolator {
public:
    constexpr _Anticipate() = default;
    float getInterpolation(float t) const override;
    float mTension = 2.0f;
};

class _AnticipateOvershoot : public Interpolator {
public:
    constexpr _AnticipateOvershoot() = default;
    float getInterpolation(float t) const override;
    float mTension = 3.0f;
};

class _Overshoot : public Interpolator {
public:
    constexpr _Overshoot() = default;
    float getInterpolation(float t) const override;
    float mTension = 2.0f;
};

class _Bounce : public Interpolator {
public:
    float getInterpolation(float t) const override;
};

class _Cycle : public Interpolator {
public:
    constexpr _Cycle() = default;
    float getInterpolation(float t) const override;
    float mCycles = 1.0f;
};

// Normalised so that it reaches exactly 1 at t = 1.
class _Viscous : public Interpolator {
public:
    _Viscous();
    float getInterpolation(float t) const override;
    float mScale = 8.0f;
    float mNormalize = 1.0f;
};

#define ELF_FIXED_INTERPOLATOR(Name)                       \
    class Name : public Interpolator {                     \
    public:                                                \
        float getInterpolation(float t) const override;    \
    };

ELF_FIXED_INTERPOLATOR(_EaseSineIn)
ELF_FIXED_INTERPOLATOR(_EaseSineOut)
ELF_FIXED_INTERPOLATOR(_EaseSineInOut)
ELF_FIXED_INTERPOLATOR(_EaseExponentialIn)
ELF_FIXED_INTERPOLATOR(_EaseExponentialOut)
ELF_FIXED_INTERPOLATOR(_EaseExponentialInOut)
ELF_FIXED_INTERPOLATOR(_EaseBounceIn)
ELF_FIXED_INTERPOLATOR(_EaseBounceOut)
ELF_FIXED_INTERPOLATOR(_EaseBounceInOut)
ELF_FIXED_INTERPOLATOR(_EaseBackIn)
ELF_FIXED_INTERPOLATOR(_EaseBackOut)
ELF_FIXED_INTERPOLATOR(_EaseBackInOut)

#undef ELF_FIXED_INTERPOLATOR

} // namespace elf
