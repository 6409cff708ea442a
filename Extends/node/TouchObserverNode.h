#pragma once
#include "Extends/node/TouchNode.h"

namespace elf {

class IElfTouchable;
class ObserverEventDecoder;

// A touch node whose reports go to a native IElfTouchable.
class TouchObserverNode : public TouchNode {
public:
    static TouchObserverNode* create();
    TouchObserverNode();
    // Not retained: the caller keeps the listener alive while it is set.
    void setListener(IElfTouchable* listener);

protected:
    ObserverEventDecoder* _observerDecoder = nullptr; // also the node's decoder, which holds it
};

} // namespace elf
