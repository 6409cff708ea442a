#pragma once
#include "Extends/EventDecode/BasicButtonEventDecoder.h"

namespace elf {

// The button's own decoder: pressed while the finger stays near the down
// point (or on the button, without the threshold); a release on the button
// that was not given up triggers the listeners and then the button.
class ButtonEventDecoder : public BasicButtonEventDecoder {
public:
    static ButtonEventDecoder* create();

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void trigger() override;
    void reset() override;
    bool isPressed() const { return _pressed; }

protected:
    bool _pressed = false;
};

} // namespace elf
