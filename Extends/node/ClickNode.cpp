/*
 * Gives the button a tap decoder as its event decoder, forwards the tap limits to it and runs it
 * on visits.
 */
#include "Extends/node/ClickNode.h"
#include "Extends/EventDecode/ClickEventDecoder.h"

using namespace engine;

namespace elf {

ClickNode* ClickNode::create() {
    auto* node = new ClickNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

ClickNode::ClickNode() : _clickDecoder(ClickEventDecoder::create()) { setEventDecoder(_clickDecoder.get()); }

// Calls ElfNode directly, past the ButtonNode override.
void ClickNode::setResid(const char* resid) { ElfNode::setResid(resid); }

void ClickNode::setMaxMove(float maxMove) { _clickDecoder->setMaxMove(maxMove); }

float ClickNode::getMaxMove() { return _clickDecoder->getMaxMove(); }

void ClickNode::setClickTime(long ms) { _clickDecoder->setClickTime(ms); }

long ClickNode::getClickTime() { return _clickDecoder->getClickTime(); }

void ClickNode::visit() {
    // Runs ahead of the base visit, with no visibility check here.
    _clickDecoder->run();
    ButtonNode::visit();
}

} // namespace elf
