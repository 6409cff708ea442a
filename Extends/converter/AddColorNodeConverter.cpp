/*
 * Creates an AddColorNode and gives it its extra colour, then leaves the remaining attributes to
 * the ElfNodeConverter step.
 */
#include "Extends/converter/AddColorNodeConverter.h"
#include "Extends/node/AddColorNode.h"

using namespace engine;

namespace elf {

AddColorNodeConverter::AddColorNodeConverter() { setLabel("AddColorNode"); }

Node* AddColorNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return AddColorNode::create(); }

void AddColorNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    if (auto* n = dynamic_cast<AddColorNode*>(node); n && element) {
        // Preset to zeros, so the array handed to the node is defined whatever readAttrColor fills
        // in.
        float rgba[4] = {0, 0, 0, 0};
        readAttrColor(element, "AddColor", rgba);
        n->setAddColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    // Runs even if the node is of another type.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
