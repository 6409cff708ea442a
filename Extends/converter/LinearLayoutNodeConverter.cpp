/*
 * Creates LinearLayoutNode objects and applies their orientation, size calculation and auto-layout
 * settings before ElfNodeConverter reads the attributes shared with other nodes.
 */
#include "Extends/converter/LinearLayoutNodeConverter.h"
#include "Extends/converter/OrientationHelper.h"
#include "Extends/node/LinearLayoutNode.h"

namespace elf {

LinearLayoutNodeConverter::LinearLayoutNodeConverter() { setLabel("LinearLayoutNode"); }

engine::Node* LinearLayoutNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return LinearLayoutNode::create();
}

void LinearLayoutNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // A derived converter may create another class of node; the cast then skips these three
    // settings, while the base call below still runs.
    if (auto* line = dynamic_cast<LinearLayoutNode*>(node)) {
        line->setOrientation(OrientationHelper::getOrientation(readAttrString(element, "Orientation")));
        line->setCalcSizeWithScale(readAttrBoolean(element, "CalcSizeWithScale"));
        line->setAutoLayout(readAttrBoolean(element, "AutoLayout"));
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
