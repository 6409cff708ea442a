/*
 * Turns one touch into at most one trigger of the button. The down records in _pressed whether the
 * touch began inside, a move may clear it, and the up triggers only if it still stands and the
 * finger is inside.
 */
#include "Extends/EventDecode/TabEventDecoder.h"
#include "Extends/node/ButtonNode.h"

using namespace engine;

namespace elf {

TabEventDecoder* TabEventDecoder::create() { return autoreleased(new TabEventDecoder()); }

bool TabEventDecoder::onTouchDwon(float x, float y) {
    RefPtr<TabEventDecoder> keepSelf(this); // the trigger may drop the tab and this decoder
    RefPtr<ButtonNode> button(getButton());
    _pressed = button && button->isTouchInSize(x, y);
    if (_triggerOnDown && _pressed) {
        button->onPressed();
        button->trigger(button.get());
    }
    return _pressed;
}

bool TabEventDecoder::onTouchMove(float x, float y, float, float) {
    // Giving up is final for this touch: moving back inside does not set _pressed again, so the up
    // returns early.
    if (!_triggerOnDown && _pressed && isTouchGiveUp(x, y)) _pressed = false;
    return false;
}

bool TabEventDecoder::onTouchUp(float x, float y) {
    if (_triggerOnDown || !_pressed) return false;
    RefPtr<TabEventDecoder> keepSelf(this);
    RefPtr<ButtonNode> button(getButton());
    if (button && button->isTouchInSize(x, y)) {
        button->onPressed();
        button->trigger(button.get());
    } else {
        _pressed = false;
    }
    return false;
}

void TabEventDecoder::reset() {
    BasicButtonEventDecoder::reset();
    _pressed = false;
}

} // namespace elf
