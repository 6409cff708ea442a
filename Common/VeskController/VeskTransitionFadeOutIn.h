#pragma once
#include "Common/VeskController/VeskTransition.h"

namespace VESK {

// Fades to black over half the duration, swaps the layers, fades back.
class VeskTransitionFadeOutIn : public VeskTransition {
public:
    static VeskTransitionFadeOutIn* create(float seconds); // autoreleased
    ~VeskTransitionFadeOutIn() override;

    void runTransition() override;
    void removeLayerColor();
    engine::LayerColor* getLayerColor() const { return _layerColor.get(); }

private:
    engine::RefPtr<engine::LayerColor> _layerColor;
};

} // namespace VESK
