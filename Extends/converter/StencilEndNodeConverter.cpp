/*
 * Creates a StencilEndNode for its element and inherits the common attribute reading unchanged.
 */
#include "Extends/converter/StencilEndNodeConverter.h"
#include "Extends/node/StencilBeginNode.h"

namespace elf {

StencilEndNodeConverter::StencilEndNodeConverter() { setLabel("StencilEndNode"); }

engine::Node* StencilEndNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return StencilEndNode::create();
}

} // namespace elf
