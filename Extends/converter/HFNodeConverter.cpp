/*
 * Builds the movable piece and the seat it can occupy, each with its own converter. Plain settings
 * are applied while the nodes are built. The links between them are made in the second pass, where
 * each side finds itself by full name and then looks up its partners, so either may come first in
 * the document.
 */
#include "Extends/converter/HFNodeConverter.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/node/HFNode.h"
#include "Extends/node/STNode.h"
#include <cstring>
#include <string>

namespace elf {

HFNodeConverter::HFNodeConverter() { setLabel("HFNode"); }

engine::Node* HFNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return HFNode::create(); }

void HFNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
    if (auto* piece = dynamic_cast<HFNode*>(node)) {
        piece->setHoldTime(readAttrInt(element, "HoldTime"));
        piece->setHoldScale(readAttrFloat(element, "HoldScale"));
        piece->setAnimateTime(readAttrFloat(element, "AnimateTime"));
        piece->setAutoGrab(readAttrBoolean(element, "AutoGrab"));
        piece->setGrabLevel(readAttrInt(element, "GrabLevel"));
        // "Nearest" gives 0; any other word, or none, gives 1.
        piece->setGoingType(std::strcmp(readAttrString(element, "GoingType"), "Nearest") == 0 ? 0 : 1);
    }
}

void HFNodeConverter::traversAgain(TiXmlElement* element, NodeSet* nodeSet) {
    if (!element || !nodeSet) return;
    auto* piece = dynamic_cast<HFNode*>(nodeSet->getObject(readAttrString(element, "FullName")));
    if (!piece) return;
    const char* text = readAttrString(element, "SeatNodesByName");
    // A list needs at least three characters to hold a name, as in "{a}"; an empty "{}" is passed
    // over.
    if (std::strlen(text) > 2) {
        const char* p = text;
        while ((p = std::strchr(p, '{'))) {
            const char* end = std::strchr(p + 1, '}');
            // An unclosed brace ends the list, keeping the seats added so far.
            if (!end) break;
            const std::string name(p + 1, end);
            p = end + 1;
            // Seats are added in the order of the text; a name that finds nothing, or something
            // other than a seat, is skipped.
            if (auto* seat = dynamic_cast<STNode*>(nodeSet->getObject(name.c_str()))) piece->addSeat(seat);
        }
    }
    if (auto* binder = dynamic_cast<ElfNode*>(nodeSet->getObject(readAttrString(element, "FingerBinderByName"))))
        piece->setFingerBinder(binder);
    // The current seat is set after the seat list is filled, and is not checked against that list
    // here.
    if (auto* seat = dynamic_cast<STNode*>(nodeSet->getObject(readAttrString(element, "CurrentSeatByName"))))
        piece->setCurrentSeat(seat);
}

STNodeConverter::STNodeConverter() { setLabel("STNode"); }

engine::Node* STNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return STNode::create(); }

void STNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // The lock state is set before the common attributes are applied.
    if (auto* seat = dynamic_cast<STNode*>(node)) seat->setIsLocked(readAttrBoolean(element, "IsLocked"));
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

void STNodeConverter::traversAgain(TiXmlElement* element, NodeSet* nodeSet) {
    if (!element || !nodeSet) return;
    auto* seat = dynamic_cast<STNode*>(nodeSet->getObject(readAttrString(element, "FullName")));
    if (!seat) return;
    // The occupant is set from the seat's side here; a name that finds no piece leaves the seat as
    // it was.
    if (auto* piece = dynamic_cast<HFNode*>(nodeSet->getObject(readAttrString(element, "CurrentHFNode"))))
        seat->setHFNode(piece);
}

} // namespace elf
