/*
 * Builds nodes that fit only their scale to the window. It sets the enable flag, the edge rule and
 * the two points, in that order, before the base converter reads the common attributes.
 */
#include "Extends/converter/FitScaleNodeConverter.h"
#include "Extends/converter/EdgeFitTypeHelper.h"
#include "Extends/node/FitScaleNode.h"

namespace elf {

FitScaleNodeConverter::FitScaleNodeConverter() { setLabel("FitScaleNode"); }

engine::Node* FitScaleNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return FitScaleNode::create(); }

void FitScaleNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // Fit values are window-relative: the layout scale factor does not apply.
    // Each setter applies its rule at once.
    if (auto* fit = dynamic_cast<FitScaleNode*>(node)) {
        fit->setScaleFitEnable(readAttrBoolean(element, "ScaleFitEnable"));
        // An unrecognised word is not an error here: it becomes 2, the rule that fits both edges.
        fit->setScaleEdgeFitType(EdgeFitTypeHelper::getEdgeFitType(readAttrString(element, "ScaleEdgeFitType")));
        {
            // Read, change and write back: the current point is the default for whatever the
            // attribute does not supply.
            engine::Point weight = fit->getScaleWeightPoint();
            readAttrPoint(element, "ScaleWeightPoint", weight);
            fit->setScaleWeightPoint(weight);
            engine::Point value = fit->getScaleValuePoint();
            readAttrPoint(element, "ScaleValuePoint", value);
            fit->setScaleValuePoint(value);
        }
    }
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
