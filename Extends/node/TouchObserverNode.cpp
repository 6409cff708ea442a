#include "Extends/node/TouchObserverNode.h"
#include "Extends/EventDecode/ObserverEventDecoder.h"

namespace elf {

TouchObserverNode* TouchObserverNode::create() {
    auto* node = new TouchObserverNode();
    if (node->init()) return engine::autoreleased(node);
    delete node;
    return nullptr;
}

TouchObserverNode::TouchObserverNode() : _observerDecoder(ObserverEventDecoder::create()) {
    setEventDecoder(_observerDecoder);
}

void TouchObserverNode::setListener(IElfTouchable* listener) {
    // The node's decoder may have been replaced since.
    if (_eventDecoder.get() == _observerDecoder) _observerDecoder->setListener(listener);
}

} // namespace elf
