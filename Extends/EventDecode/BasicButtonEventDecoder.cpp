/*
 * Links the touch pipeline to a button: a begin that the base class accepts is passed on to the
 * delegate button, and isTouchGiveUp tells subclasses whether a press still holds. The threshold
 * is a single static value shared by these decoders.
 */
#include "Extends/EventDecode/BasicButtonEventDecoder.h"
#include "Extends/node/ButtonNode.h"
#include <cmath>

namespace elf {

float BasicButtonEventDecoder::sThreshold = 20.0f;

BasicButtonEventDecoder::BasicButtonEventDecoder() { _useThreshold = true; }

bool BasicButtonEventDecoder::elfTouchBegan2f(float x, float y) {
    engine::RefPtr<BasicButtonEventDecoder> keep(this);
    bool accepted = BasicEventDecoder::elfTouchBegan2f(x, y);
    if (accepted) onTouchDownCatched(x, y);
    return accepted;
}

ButtonNode* BasicButtonEventDecoder::getButton() { return dynamic_cast<ButtonNode*>(_delegateNode); }

void BasicButtonEventDecoder::onTouchDownCatched(float x, float y) {
    if (ButtonNode* button = getButton()) button->onTouchDownCatched(x, y);
}

bool BasicButtonEventDecoder::isTouchGiveUp(float x, float y) {
    // Each axis is tested alone: with a threshold of 20, a drift of (15, 15) holds while (21, 0)
    // gives up.
    if (_useThreshold) return std::fabs(_downX - x) > sThreshold || std::fabs(_downY - y) > sThreshold;
    return !_delegateNode || !_delegateNode->isTouchInSize(x, y);
}

} // namespace elf
