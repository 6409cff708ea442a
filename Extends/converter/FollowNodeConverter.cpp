/*
 * Builds follow nodes in two passes. The first creates the node and reads its touch settings,
 * follow type, stay ranges and flight time. The second finds the same node again by its full name
 * and resolves the slots, which may be defined later in the document.
 */
#include "Extends/converter/FollowNodeConverter.h"
#include "Extends/converter/NodeSet.h"
#include "Extends/node/FollowNode.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <tinyxml.h>

namespace elf {

FollowNodeConverter::FollowNodeConverter() { setLabel("FollowNode"); }

engine::Node* FollowNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return FollowNode::create(); }

namespace {

// "{w,h}{w,h}...": each group that reads is a range, up to the capacity.
void readStayRanges(const char* text, FollowNode* node) {
    float widths[FollowEventDecoder::kMaxRanges], heights[FollowEventDecoder::kMaxRanges];
    int count = 0, dropped = 0;
    const char* p = text;
    while (p && *p) {
        float w = 0, h = 0;
        // The first group that does not read ends the parse, and the groups after it are not
        // looked at.
        if (std::sscanf(p, "{%f,%f}", &w, &h) != 2) break;
        if (count < FollowEventDecoder::kMaxRanges) {
            widths[count] = w;
            heights[count] = h;
            ++count;
        } else {
            ++dropped;
        }
        // Two characters can be skipped because a successful read matched the brace and at least
        // one more. In "{10,20}{30,40}" the search from the 0 lands on the second brace.
        p = std::strchr(p + 2, '{');
    }
    if (dropped) engine::log("FollowNode: %d stay ranges beyond %d ignored", dropped, FollowEventDecoder::kMaxRanges);
    // With no readable group the setter is not called.
    if (count) node->setStayRanges(widths, heights, count);
}

} // namespace

void FollowNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
    auto* follow = dynamic_cast<FollowNode*>(node);
    if (!follow) return;
    // Any word other than "FIRST", a missing one included, selects the nearest slot.
    follow->setFollowType(std::strcmp(readAttrString(element, "FollowType"), "FIRST") == 0 ? FOLLOW_FIRST
                                                                                            : FOLLOW_NEAREST);
    readStayRanges(readAttrString(element, "StayRanges"), follow);
    // Without the attribute the node keeps its own flight time.
    if (*readAttrString(element, "AnimateTime")) follow->setAnimateTime(readAttrFloat(element, "AnimateTime") / 1000.0f);
}

void FollowNodeConverter::traversAgain(TiXmlElement* element, NodeSet* nodeSet) {
    if (!element || !nodeSet) return;
    auto* follow = dynamic_cast<FollowNode*>(nodeSet->getObject(readAttrString(element, "FullName")));
    if (!follow) return;
    engine::Array* slots = engine::Array::create();
    const char* p = readAttrString(element, "StayNodesByName");
    while ((p = std::strchr(p, '{'))) {
        const char* end = std::strchr(p + 1, '}');
        if (!end) break;
        std::string name(p + 1, end);
        p = end + 1;
        // A name of 79 characters passes, one of 80 is skipped and the scan goes on behind its
        // closing brace.
        if (name.size() > kMaxSlotName) {
            engine::log("FollowNode: slot name longer than %d characters skipped", int(kMaxSlotName));
            continue;
        }
        // An unresolved name leaves no gap, so later slots move down: if b is unknown, "{a}{b}{c}"
        // puts c at index 1.
        if (auto* slot = dynamic_cast<engine::Node*>(nodeSet->getObject(name.c_str()))) slots->addObject(slot);
    }
    follow->setStayNodes(slots);
    // Only now are the slots known, so only now can the starting one be taken.
    if (*readAttrString(element, "CurrentStayIndex")) follow->setCurrentStayIndex(readAttrInt(element, "CurrentStayIndex"));
}

} // namespace elf
