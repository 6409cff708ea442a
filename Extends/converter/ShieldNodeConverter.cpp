#include "Extends/converter/ShieldNodeConverter.h"
#include "Extends/node/ShieldNode.h"

namespace elf {

ShieldNodeConverter::ShieldNodeConverter() { setLabel("ShieldNode"); }

engine::Node* ShieldNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return ShieldNode::create(); }

void ShieldNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // A layout shield without the attribute guards everything outside its area.
    if (auto* shield = dynamic_cast<ShieldNode*>(node)) shield->setShieldInOrOut(readAttrBoolean(element, "ShieldInOrOut"));
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
