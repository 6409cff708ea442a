#include "Extends/converter/Scale9NodeConverter.h"
#include "Extends/node/Scale9Node.h"

namespace elf {

Scale9NodeConverter::Scale9NodeConverter() { setLabel("Scale9Node"); }

engine::Node* Scale9NodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return Scale9Node::create(); }

void Scale9NodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* nine = dynamic_cast<Scale9Node*>(node)) {
        // The picture as written first, so the insets apply to it; the common
        // Resid then reloads only when a redirection changes the name.
        nine->setResid(readAttrString(element, "Resid"));
        nine->setCapInsetsX(readAttrFloat(element, "CapInsetsX"));
        nine->setCapInsetsY(readAttrFloat(element, "CapInsetsY"));
        nine->setCapInsetsWidth(readAttrFloat(element, "CapInsetsWidth"));
        nine->setCapInsetsHeight(readAttrFloat(element, "CapInsetsHeight"));
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
