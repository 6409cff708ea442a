/*
 * Builds nodes that fit only their position to the window. The enable flag and edge word are set
 * first, then the weight and value points, and the base converter finishes with the common
 * attributes.
 */
#include "Extends/converter/FitPositionNodeConverter.h"
#include "Extends/converter/EdgeFitTypeHelper.h"
#include "Extends/node/FitPositionNode.h"

namespace elf {

FitPositionNodeConverter::FitPositionNodeConverter() { setLabel("FitPositionNode"); }

engine::Node* FitPositionNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return FitPositionNode::create(); }

void FitPositionNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // Fit values are window-relative: the layout scale factor does not apply.
    // Each setter applies its rule at once.
    if (auto* fit = dynamic_cast<FitPositionNode*>(node)) {
        fit->setPositionFitEnable(readAttrBoolean(element, "PositionFitEnable"));
        fit->setPositionEdgeFitType(EdgeFitTypeHelper::getEdgeFitType(readAttrString(element, "PositionEdgeFitType")));
        {
            // Seeded with the node's current weight so that an attribute that writes nothing
            // leaves it as it was; the value point below works the same way.
            engine::Point weight = fit->getPositionWeightPoint();
            readAttrPoint(element, "PositionWeightPoint", weight);
            fit->setPositionWeightPoint(weight);
            engine::Point value = fit->getPositionValuePoint();
            readAttrPoint(element, "PositionValuePoint", value);
            fit->setPositionValuePoint(value);
        }
    }
    // Also runs for a node that failed the cast, which then gets just the common attributes.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
