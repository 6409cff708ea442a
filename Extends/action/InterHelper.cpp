/*
 * Holds one constant instance of each curve and two parallel tables that turn a name into one of
 * them. A lookup scans the names in order and returns the pointer at the same index, so callers
 * share instances and never get null.
 */
#include "Extends/action/InterHelper.h"
#include <cstring>

namespace elf {

const _Acce InterHelper::Acce;
const _AcceDece InterHelper::AcceDece;
const _Anticipate InterHelper::Anticipate;
const _AnticipateOvershoot InterHelper::AnticipateOvershoot;
const _Bounce InterHelper::Bounce;
const _Cycle InterHelper::Cycle;
const _Dece InterHelper::Dece;
const _Linear InterHelper::Linear;
const _Overshoot InterHelper::Overshoot;
const _Viscous InterHelper::Viscous;
const _EaseSineInOut InterHelper::EaseSineInOut;
const _EaseSineOut InterHelper::EaseSineOut;
const _EaseSineIn InterHelper::EaseSineIn;
const _EaseExponentialInOut InterHelper::EaseExponentialInOut;
const _EaseExponentialOut InterHelper::EaseExponentialOut;
const _EaseExponentialIn InterHelper::EaseExponentialIn;
const _EaseBounceInOut InterHelper::EaseBounceInOut;
const _EaseBounceOut InterHelper::EaseBounceOut;
const _EaseBounceIn InterHelper::EaseBounceIn;
const _EaseBackInOut InterHelper::EaseBackInOut;
const _EaseBackOut InterHelper::EaseBackOut;
const _EaseBackIn InterHelper::EaseBackIn;

// Holds only addresses of static objects, so the table itself is filled in before any code runs,
// even before the curves' constructors.
const Interpolator* const InterHelper::Inters[kInterCount] = {
    &Acce,          &AcceDece,           &Anticipate,         &AnticipateOvershoot, &Bounce,
    &Cycle,         &Dece,               &Linear,             &Overshoot,           &Viscous,
    &EaseSineInOut, &EaseSineOut,        &EaseSineIn,         &EaseExponentialInOut, &EaseExponentialOut,
    &EaseExponentialIn, &EaseBounceInOut, &EaseBounceOut,     &EaseBounceIn,        &EaseBackInOut,
    &EaseBackOut,   &EaseBackIn,
};

// Entry i must name the curve at Inters[i]. A new curve needs an entry at the same position in
// both tables and a higher kInterCount; raising the count alone would leave a null name here for
// strcmp to read.
const char* const InterHelper::sNames[kInterCount] = {
    "Acce",          "AcceDece",    "Anticipate", "AnticipateOvershoot", "Bounce",
    "Cycle",         "Dece",        "Linear",     "Overshoot",           "Viscous",
    "EaseSineInOut", "EaseSineOut", "EaseSineIn", "EaseExponentialInOut", "EaseExponentialOut",
    "EaseExponentialIn", "EaseBounceInOut", "EaseBounceOut", "EaseBounceIn", "EaseBackInOut",
    "EaseBackOut",   "EaseBackIn",
};

const Interpolator* InterHelper::getInterpolator(const char* name) {
    if (name)
        for (int i = 0; i < kInterCount; ++i)
            if (std::strcmp(name, sNames[i]) == 0) return Inters[i];
    // Reached both for a null name and when no entry matched.
    return &Linear;
}

} // namespace elf
