#pragma once
#include "Extends/EventDecode/HoldEventDecoder.h"
#include "Extends/EventDecode/IOnState.h"

namespace elf {

// Hold, then follow: once the hold fires the node is picked up (state 0),
// follows the finger (state 1 on every move) and is dropped on release (state 2).
class HFDecoder : public HoldEventDecoder {
public:
    static HFDecoder* create();

    // The node must be an IOnState; another is logged and gets no state calls.
    void setDelegateNode(ElfNode* node) override;
    bool onTouchDwon(float x, float y) override;
    bool onTouchMove(float x, float y, float dx, float dy) override;
    bool onTouchUp(float x, float y) override;
    void trigger() override;
    void reset() override;

    bool isFollowing() const { return _following; }

private:
    void state(OnStateType s);

    IOnState* _stateTarget = nullptr; // the delegate node, which owns this decoder
    bool _following = false;
    float _offsetX = 0, _offsetY = 0;
};

} // namespace elf
