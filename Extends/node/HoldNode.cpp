/*
 * Makes a hold decoder the touch node's event decoder and also runs it from visit, ahead of
 * drawing. Settings and listeners pass straight to that decoder, and a script handler is wrapped
 * in an adapter first so that both kinds of listener take the same path.
 */
#include "Extends/node/HoldNode.h"
#include "Extends/EventDecode/HoldEventDecoder.h"
#include "app/TriggerScriptAdapter.h"

using namespace engine;

namespace elf {

HoldNode* HoldNode::create() {
    auto* node = new HoldNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

HoldNode::HoldNode() : _holdDecoder(HoldEventDecoder::create()) { setEventDecoder(_holdDecoder.get()); }

void HoldNode::setMaxMove(float maxMove) { _holdDecoder->setMaxMove(maxMove); }

float HoldNode::getMaxMove() { return _holdDecoder->getMaxMove(); }

void HoldNode::setHoldTime(long ms) { _holdDecoder->setHoldTime(ms); }

long HoldNode::getHoldTime() { return _holdDecoder->getHoldTime(); }

void HoldNode::holdTriggerTest() {
    // A listener fired by run may release this node; the extra reference keeps the decoder alive
    // until run returns.
    RefPtr<HoldEventDecoder> d = _holdDecoder;
    d->run();
}

void HoldNode::addListener(TriggerListener* listener) { _holdDecoder->addListener(listener); }

void HoldNode::addListner(int handler) {
    TriggerScriptAdapter* adapter = TriggerScriptAdapter::create();
    adapter->registerScriptHandler(handler);
    addListener(adapter);
}

void HoldNode::visit() {
    // A hidden node is not drawn, and a hold on it must not fire either.
    if (isVisible()) holdTriggerTest();
    ElfNode::visit();
}

} // namespace elf
