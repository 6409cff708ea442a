#pragma once
#include "Extends/EventDecode/ObserverEventDecoder.h"
#include "Extends/node/TouchNode.h"
#include "engine/base/RefPtr.h"

namespace elf {

class IElfTouchable;

// A touch node whose reports go to a native IElfTouchable.
class TouchObserverNode : public TouchNode {
public:
    static TouchObserverNode* create();
    TouchObserverNode();
    // Not retained: the caller keeps the listener alive while it is set.
    void setListener(IElfTouchable* listener);

protected:
    // Held so it stays the one setListener reaches, even after the node's
    // decoder has been replaced.
    engine::RefPtr<ObserverEventDecoder> _observerDecoder;
};

} // namespace elf
