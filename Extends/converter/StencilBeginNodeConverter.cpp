/*
 * Creates the node that opens a stencil mask and sets which side of the mask shows, before the
 * common attributes are read.
 */
#include "Extends/converter/StencilBeginNodeConverter.h"
#include "Extends/node/StencilBeginNode.h"

namespace elf {

StencilBeginNodeConverter::StencilBeginNodeConverter() { setLabel("StencilBeginNode"); }

engine::Node* StencilBeginNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return StencilBeginNode::create();
}

void StencilBeginNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    // With either argument null nothing is read, not even the common attributes.
    if (!element || !node) return;
    // Without the attribute a document mask shows what lies outside it.
    if (auto* begin = dynamic_cast<StencilBeginNode*>(node))
        begin->setStencilInside(readAttrBoolean(element, "StencilInside"));
    // Also reached by a node of another class, which merely skips the inside flag.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
