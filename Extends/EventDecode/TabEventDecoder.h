#pragma once
#include "Extends/EventDecode/BasicButtonEventDecoder.h"

namespace elf {

// The decoder of tab buttons: claims touches that begin on the tab; triggers
// on a release inside it, or at once on the down with triggerOnDown. A press
// given up changes no look: the chosen tab keeps its pressed look.
class TabEventDecoder : public BasicButtonEventDecoder {
public:
    static TabEventDecoder* create();

    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void reset() override;

    void setTriggerOnDown(bool onDown) { _triggerOnDown = onDown; }
    bool getTriggerOnDown() const { return _triggerOnDown; }
    bool isPressed() const { return _pressed; }

private:
    bool _triggerOnDown = false;
    bool _pressed = false;
};

} // namespace elf
