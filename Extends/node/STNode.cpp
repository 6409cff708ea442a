/*
 * Tracks the occupant of a seat by plain pointer and, on request, sends it away through its
 * states.
 */
#include "Extends/node/STNode.h"
#include "Extends/node/HFNode.h"

using namespace engine;

namespace elf {

STNode* STNode::create() {
    auto* n = new STNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

STNode::~STNode() {
    // A piece still pointing here must not reach a freed seat.
    if (_occupant) _occupant->forgetSeat(this);
}

void STNode::setHFNode(HFNode* piece) {
    _occupant = piece;
    _stateType = piece ? 0 : 1;
}

void STNode::setPopHFNode() {
    if (!_occupant) return;
    RefPtr<STNode> keepSelf(this);
    RefPtr<HFNode> piece(_occupant);
    // Auto grab stays off during both state changes and is then restored. The seat is emptied
    // between them only if this piece still holds it.
    const bool grab = piece->getAutoGrab();
    piece->setAutoGrab(false);
    piece->onState(0);
    if (_occupant == piece.get()) setHFNode(nullptr);
    piece->onState(2);
    piece->setAutoGrab(grab);
}

} // namespace elf
