/*
 * Creates ListNode objects and sets their rates, timing, alignment, bounds handling and
 * interpolator, then passes them to TouchNodeConverter for the remaining attributes. Alignment
 * words are turned into numbers here by exact comparison.
 */
#include "Extends/converter/ListNodeConverter.h"
#include "Extends/action/InterHelper.h"
#include "Extends/node/ListNode.h"
#include <cstring>

using namespace engine;

namespace elf {

ListNodeConverter::ListNodeConverter() { setLabel("ListNode"); }

Node* ListNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return ListNode::create(); }

void ListNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* list = dynamic_cast<ListNode*>(node);
    // Without an element or a ListNode the list settings are skipped, yet the base call below
    // still runs with the arguments as they came.
    if (element && list) {
        // Always applied: a document that leaves one out gets 0.
        list->setSlipRate(readAttrFloat(element, "SlipRate"));
        list->setSpeedRate(readAttrFloat(element, "SpeedRate"));
        list->setReboundRate(readAttrFloat(element, "ReboundRate"));
        list->setResistanceAreaSlipRate(readAttrFloat(element, "ResistanceAreaSlipRate"));
        list->setAnimateTime(readAttrFloat(element, "AnimateTime"));
        list->setOutOfBounds(readAttrFloat(element, "OutOfBounds"));
        list->setOverDragRate(readAttrFloat(element, "OverDragRate"));
        const char* h = readAttrString(element, "HorizontalAlign");
        // Left gives 0 and Right gives 1; any other word, an empty or misspelt one included, gives
        // 2.
        list->setHorizontalAlign(std::strcmp(h, "Left") == 0 ? 0 : std::strcmp(h, "Right") == 0 ? 1 : 2);
        const char* v = readAttrString(element, "VerticalAlign");
        // Note the order of the numbers: Bottom is 0 and Top is 1, and anything else gives 2.
        list->setVerticalAlign(std::strcmp(v, "Top") == 0 ? 1 : std::strcmp(v, "Bottom") == 0 ? 0 : 2);
        list->setAutoOutOfBounds(readAttrBoolean(element, "AutoOutOfBounds"));
        list->setInterType(InterHelper::getInterpolator(readAttrString(element, "InterType")));
    }
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
