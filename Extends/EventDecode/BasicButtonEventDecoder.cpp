#include "Extends/EventDecode/BasicButtonEventDecoder.h"
#include "Extends/node/ElfNode.h"
#include <cmath>

namespace elf {

float BasicButtonEventDecoder::sThreshold = 20.0f;

BasicButtonEventDecoder::BasicButtonEventDecoder() { _useThreshold = true; }

bool BasicButtonEventDecoder::elfTouchBegan2f(float x, float y) {
    bool accepted = BasicEventDecoder::elfTouchBegan2f(x, y);
    if (accepted) onTouchDownCatched(x, y);
    return accepted;
}

// There is no button node class yet to be one.
ButtonNode* BasicButtonEventDecoder::getButton() { return nullptr; }

void BasicButtonEventDecoder::onTouchDownCatched(float, float) {}

bool BasicButtonEventDecoder::isTouchGiveUp(float x, float y) {
    if (_useThreshold) return std::fabs(_downX - x) > sThreshold || std::fabs(_downY - y) > sThreshold;
    return !_delegateNode || !_delegateNode->isTouchInSize(x, y);
}

} // namespace elf
