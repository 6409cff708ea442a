/*
 * Adds a drag phase to the base hold. A down passes to the base, whose fire() reaches trigger();
 * from then on moves and ups are handled here until the release or a reset. The delegate hears
 * each stage through state(), which holds references because the callback may drop the node and
 * this decoder with it.
 */
#include "Extends/EventDecode/HFDecoder.h"
#include "Extends/node/ElfNode.h"
#include "Extends/utils/NodeHelper.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

HFDecoder* HFDecoder::create() { return autoreleased(new HFDecoder()); }

void HFDecoder::setDelegateNode(ElfNode* node) {
    HoldEventDecoder::setDelegateNode(node);
    _stateTarget = dynamic_cast<IOnState*>(node);
    if (node && !_stateTarget) {
        log("HFDecoder's delegate must be IOnState!");
        ENGINE_ASSERT(false, "HFDecoder's delegate must be IOnState!");
    }
}

void HFDecoder::state(OnStateType s) {
    if (!_stateTarget) return;
    RefPtr<HFDecoder> keepSelf(this);
    RefPtr<Node> keepNode(_delegateNode);
    _stateTarget->onState(s);
}

bool HFDecoder::onTouchDwon(float x, float y) {
    // Cleared before the base call, since a hold time of zero or less fires inside it and sets the
    // flag again.
    _following = false;
    if (_delegateNode) {
        const Point p = NodeHelper::getPositionInScene(_delegateNode);
        // With the node at 100 and the finger at 90 this stores 10, so a later move to 95 asks for
        // 105.
        _offsetX = p.x - x;
        _offsetY = p.y - y;
    }
    return HoldEventDecoder::onTouchDwon(x, y);
}

void HFDecoder::trigger() {
    RefPtr<HFDecoder> keepSelf(this);
    _following = true;
    state(0);
    HoldEventDecoder::trigger();
}

bool HFDecoder::onTouchMove(float x, float y, float dx, float dy) {
    if (!_following) return HoldEventDecoder::onTouchMove(x, y, dx, dy);
    if (_delegateNode) NodeHelper::setPositionInScreen(_delegateNode, Point(x + _offsetX, y + _offsetY));
    state(1);
    return true;
}

bool HFDecoder::onTouchUp(float x, float y) {
    if (!_following) return HoldEventDecoder::onTouchUp(x, y);
    RefPtr<HFDecoder> keepSelf(this);
    state(2);
    _following = false;
    return false;
}

void HFDecoder::reset() {
    _following = false;
    HoldEventDecoder::reset();
}

} // namespace elf
