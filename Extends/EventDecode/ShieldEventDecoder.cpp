/*
 * Blocks touches by a hit test alone: a down or move is claimed when it lies on the delegate node,
 * and without a node nothing is claimed.
 */
#include "Extends/EventDecode/ShieldEventDecoder.h"
#include "Extends/node/ElfNode.h"

namespace elf {

ShieldEventDecoder* ShieldEventDecoder::create() { return engine::autoreleased(new ShieldEventDecoder()); }

bool ShieldEventDecoder::onTouchMove(float x, float y, float, float) {
    return _delegateNode && _delegateNode->isTouchInSize(x, y);
}

bool ShieldEventDecoder::onTouchDwon(float x, float y) { return _delegateNode && _delegateNode->isTouchInSize(x, y); }

bool ShieldEventDecoder::onTouchUp(float, float) { return false; }

} // namespace elf
