#pragma once
#include "Common/VeskController/VeskTransition.h"

namespace VESK {

// Plays the leaving controller's out action, swaps the layers, then the
// arriving controller's in action. The actions run on the root scene, so they
// should act on their own targets.
class VeskTransitionCustom : public VeskTransition {
public:
    static VeskTransitionCustom* create(float seconds); // autoreleased
    void runTransition() override;
};

} // namespace VESK
