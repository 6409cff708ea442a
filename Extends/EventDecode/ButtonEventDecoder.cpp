/*
 * Drives a button through press, give-up and release, with _pressed as the state that joins the
 * calls. A touch inside the button presses it, a move that strays too far releases it early, and a
 * valid release triggers before onReleased is called.
 */
#include "Extends/EventDecode/ButtonEventDecoder.h"
#include "Extends/node/ButtonNode.h"

using namespace engine;

namespace elf {

ButtonEventDecoder* ButtonEventDecoder::create() { return autoreleased(new ButtonEventDecoder()); }

bool ButtonEventDecoder::onTouchDwon(float x, float y) {
    ButtonNode* button = getButton();
    _pressed = button && button->isTouchInSize(x, y);
    if (_pressed) button->onPressed();
    return _pressed;
}

bool ButtonEventDecoder::onTouchMove(float x, float y, float, float) {
    if (_pressed && isTouchGiveUp(x, y)) {
        _pressed = false;
        if (ButtonNode* button = getButton()) button->onReleased();
    }
    return false;
}

bool ButtonEventDecoder::onTouchUp(float x, float y) {
    if (!_pressed) return false;
    // A listener may remove the button (and with it this decoder) from the tree.
    RefPtr<ButtonEventDecoder> keepSelf(this);
    RefPtr<ButtonNode> button(getButton());
    if (!button) return _pressed = false;
    const bool valid = button->isTouchInSize(x, y) && !isTouchGiveUp(x, y);
    // Cleared before the callbacks, so a reset that they cause does not call onReleased a second
    // time.
    _pressed = false;
    if (valid) trigger();
    button->onReleased();
    return false;
}

void ButtonEventDecoder::trigger() {
    RefPtr<ButtonEventDecoder> keepSelf(this);
    // Taken before the listeners run, since one of them may drop the button that is triggered
    // after them.
    RefPtr<ButtonNode> button(getButton());
    BasicEventDecoder::trigger();
    if (button) button->trigger(button.get());
}

void ButtonEventDecoder::reset() {
    BasicButtonEventDecoder::reset();
    // Still pressed at this point means the touch ended without reaching onTouchUp, so the button
    // gets its release here.
    if (_pressed) {
        _pressed = false;
        if (ButtonNode* button = getButton()) button->onReleased();
    }
}

} // namespace elf
