/*
 * Creates a hold node, applies the touch settings, then sets its movement limit and hold time.
 */
#include "Extends/converter/HoldNodeConverter.h"
#include "Extends/node/HoldNode.h"

namespace elf {

HoldNodeConverter::HoldNodeConverter() { setLabel("HoldNode"); }

engine::Node* HoldNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return HoldNode::create(); }

void HoldNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
    if (auto* hold = dynamic_cast<HoldNode*>(node)) {
        // Both setters run whether or not the attribute is present, and the values are passed on
        // unscaled.
        hold->setMaxMove(readAttrFloat(element, "MaxMove"));
        hold->setHoldTime(readAttrInt(element, "HoldTime"));
    }
}

} // namespace elf
