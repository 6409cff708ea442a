#include "Extends/converter/ClipNodeConverter.h"
#include "Extends/node/ClipNode.h"

namespace elf {

ClipNodeConverter::ClipNodeConverter() { setLabel("ClipNode"); }

engine::Node* ClipNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return ClipNode::create(); }

void ClipNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // An element without the attribute does not clip, unlike a node made in code.
    if (auto* clip = dynamic_cast<ClipNode*>(node)) clip->setClipable(readAttrBoolean(element, "IsClipable"));
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
