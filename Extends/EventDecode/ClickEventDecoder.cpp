/*
 * Recognises a tap by accumulated movement. A touch inside the button sets _touched, a move that
 * brings the drift to the limit clears it and releases the button, and a release with it still set
 * triggers the button.
 */
#include "Extends/EventDecode/ClickEventDecoder.h"
#include "Extends/node/ButtonNode.h"
#include <cmath>

using namespace engine;

namespace elf {

ClickEventDecoder* ClickEventDecoder::create() { return autoreleased(new ClickEventDecoder()); }

bool ClickEventDecoder::onTouchDwon(float x, float y) {
    ButtonNode* button = getButton();
    if (!button || !button->isTouchInSize(x, y)) return false;
    _touched = true;
    button->onPressed();
    return true;
}

bool ClickEventDecoder::onTouchMove(float, float, float, float) {
    // The totals are signed sums, so moving back cancels out: +15 then -10 counts as 5. With a
    // limit of 20, 19.9 keeps the tap and 20 ends it.
    if (_touched && (std::fabs(_totalMoveX) >= _maxMove || std::fabs(_totalMoveY) >= _maxMove)) {
        _touched = false;
        if (ButtonNode* button = getButton()) button->onReleased();
    }
    return false;
}

bool ClickEventDecoder::onTouchUp(float, float) {
    if (!_touched) return false;
    // Cleared first, so a reset during the handler finds nothing left to release.
    _touched = false;
    // The button's handler may remove it (and this decoder) from the tree.
    RefPtr<ClickEventDecoder> keepSelf(this);
    RefPtr<ButtonNode> button(getButton());
    if (!button) return false;
    button->trigger(button.get());
    button->onReleased();
    return false;
}

void ClickEventDecoder::reset() {
    BasicButtonEventDecoder::reset();
    if (_touched) {
        _touched = false;
        if (ButtonNode* button = getButton()) button->onReleased();
    }
}

} // namespace elf
