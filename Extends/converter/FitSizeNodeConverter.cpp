/*
 * Builds nodes that fit only their size to the window. The flag, edge rule, weight and value are
 * set in turn, followed by the switch for the children's size, and the base converter then reads
 * the common attributes.
 */
#include "Extends/converter/FitSizeNodeConverter.h"
#include "Extends/converter/EdgeFitTypeHelper.h"
#include "Extends/node/FitSizeNode.h"

namespace elf {

FitSizeNodeConverter::FitSizeNodeConverter() { setLabel("FitSizeNode"); }

engine::Node* FitSizeNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return FitSizeNode::create(); }

void FitSizeNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // Fit values are window-relative: the layout scale factor does not apply.
    // Each setter applies its rule at once.
    if (auto* fit = dynamic_cast<FitSizeNode*>(node)) {
        fit->setSizeFitEnable(readAttrBoolean(element, "SizeFitEnable"));
        fit->setSizeEdgeFitType(EdgeFitTypeHelper::getEdgeFitType(readAttrString(element, "SizeEdgeFitType")));
        {
            // Starting from the current point keeps the node's own weight when readAttrPoint
            // writes nothing; the value point is handled alike.
            engine::Point weight = fit->getSizeWeightPoint();
            readAttrPoint(element, "SizeWeightPoint", weight);
            fit->setSizeWeightPoint(weight);
            engine::Point value = fit->getSizeValuePoint();
            readAttrPoint(element, "SizeValuePoint", value);
            fit->setSizeValuePoint(value);
        }
        // Set last, so the size setters above have already run under the flag's previous value.
        fit->setEffectChildrenSize(readAttrBoolean(element, "EffectChildrenSize"));
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
