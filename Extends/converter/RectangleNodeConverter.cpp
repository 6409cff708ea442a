/*
 * Creates a RectangleNode for its element and passes attribute reading straight to the common
 * reader, since rectangles add no attributes of their own.
 */
#include "Extends/converter/RectangleNodeConverter.h"
#include "Extends/node/RectangleNode.h"

namespace elf {

RectangleNodeConverter::RectangleNodeConverter() { setLabel("RectangleNode"); }

engine::Node* RectangleNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return RectangleNode::create();
}

void RectangleNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
