#pragma once
#include "Extends/action/Interpolator.h"

namespace elf {

// The shared instance of every curve, looked up by name at set-up time.
// Holders keep plain pointers to these: they are never destroyed.
class InterHelper {
public:
    static const int kInterCount = 22;

    static const _Acce Acce;
    static const _AcceDece AcceDece;
    static const _Anticipate Anticipate;
    static const _AnticipateOvershoot AnticipateOvershoot;
    static const _Bounce Bounce;
    static const _Cycle Cycle;
    static const _Dece Dece;
    static const _Linear Linear;
    static const _Overshoot Overshoot;
    static const _Viscous Viscous;
    static const _EaseSineInOut EaseSineInOut;
    static const _EaseSineOut EaseSineOut;
    static const _EaseSineIn EaseSineIn;
    static const _EaseExponentialInOut EaseExponentialInOut;
    static const _EaseExponentialOut EaseExponentialOut;
    static const _EaseExponentialIn EaseExponentialIn;
    static const _EaseBounceInOut EaseBounceInOut;
    static const _EaseBounceOut EaseBounceOut;
    static const _EaseBounceIn EaseBounceIn;
    static const _EaseBackInOut EaseBackInOut;
    static const _EaseBackOut EaseBackOut;
    static const _EaseBackIn EaseBackIn;

    // In lookup order, parallel to sNames.
    static const Interpolator* const Inters[kInterCount];
    static const char* const sNames[kInterCount];

    // Exact, case-sensitive; any other name, or none, gives Linear.
    static const Interpolator* getInterpolator(const char* name);
};

} // namespace elf
