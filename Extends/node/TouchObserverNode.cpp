/*
 * Ties a touch node to an observer decoder made in the constructor, so that a native listener set
 * here receives the reports the dispatcher gives the node.
 */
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
    setEventDecoder(_observerDecoder.get());
}

void TouchObserverNode::setListener(IElfTouchable* listener) {
    _observerDecoder->setListener(listener);
}

} // namespace elf
