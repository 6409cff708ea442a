#pragma once
#include "Extends/node/TouchNode.h"
#include "Extends/EventDecode/HoldEventDecoder.h"

namespace elf {

class TriggerListener;

// Fires its listeners once a finger has rested on it for the hold time. The
// check runs every frame before the node is drawn, so a hold fires while the
// finger is still. It keeps the priority it registered with, whatever the
// draw order.
class HoldNode : public TouchNode {
public:
    static HoldNode* create();
    HoldNode();

    void setMaxMove(float maxMove);
    float getMaxMove();
    void setHoldTime(long ms);
    long getHoldTime();
    // The per-frame check, for scripts that drive it themselves.
    void holdTriggerTest();
    void addListener(TriggerListener* listener);
    // Wraps the script handler in a listener of its own.
    void addListner(int handler);
    HoldEventDecoder* getHoldDecoder() const { return _holdDecoder.get(); }

    void visit() override;

protected:
    engine::RefPtr<HoldEventDecoder> _holdDecoder;
};

} // namespace elf
