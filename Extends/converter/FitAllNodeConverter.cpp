/*
 * Builds nodes that fit position, scale and size to the window, reading the three groups in that
 * order. Each group follows the same path: the enable flag, the edge-fit word turned into a
 * number, then a weight point and a value point. The common attributes are read last by the base
 * converter.
 */
#include "Extends/converter/FitAllNodeConverter.h"
#include "Extends/converter/EdgeFitTypeHelper.h"
#include "Extends/node/FitAllNode.h"

namespace elf {

FitAllNodeConverter::FitAllNodeConverter() { setLabel("FitAllNode"); }

engine::Node* FitAllNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return FitAllNode::create(); }

void FitAllNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // Fit values are window-relative: the layout scale factor does not apply.
    // Each setter applies its rule at once.
    if (auto* fit = dynamic_cast<FitAllNode*>(node)) {
        fit->setPositionFitEnable(readAttrBoolean(element, "PositionFitEnable"));
        // "MinEdge" gives 0, "MaxEdge" 1, and an empty or unknown word 2, which fits both edges.
        fit->setPositionEdgeFitType(EdgeFitTypeHelper::getEdgeFitType(readAttrString(element, "PositionEdgeFitType")));
        {
            // Each point starts from the node's current one, so whatever readAttrPoint leaves
            // unwritten keeps its value: a weight of (1, 1) that is not overwritten is set back as
            // (1, 1). Starting from a fresh point would lose the node's own defaults.
            engine::Point weight = fit->getPositionWeightPoint();
            readAttrPoint(element, "PositionWeightPoint", weight);
            fit->setPositionWeightPoint(weight);
            engine::Point value = fit->getPositionValuePoint();
            readAttrPoint(element, "PositionValuePoint", value);
            fit->setPositionValuePoint(value);
        }
        fit->setScaleFitEnable(readAttrBoolean(element, "ScaleFitEnable"));
        fit->setScaleEdgeFitType(EdgeFitTypeHelper::getEdgeFitType(readAttrString(element, "ScaleEdgeFitType")));
        {
            engine::Point weight = fit->getScaleWeightPoint();
            readAttrPoint(element, "ScaleWeightPoint", weight);
            fit->setScaleWeightPoint(weight);
            engine::Point value = fit->getScaleValuePoint();
            readAttrPoint(element, "ScaleValuePoint", value);
            // With this call the scale group is complete; the earlier setters in it ran with some
            // of the group's settings still to come.
            fit->setScaleValuePoint(value);
        }
        fit->setSizeFitEnable(readAttrBoolean(element, "SizeFitEnable"));
        fit->setSizeEdgeFitType(EdgeFitTypeHelper::getEdgeFitType(readAttrString(element, "SizeEdgeFitType")));
        {
            engine::Point weight = fit->getSizeWeightPoint();
            readAttrPoint(element, "SizeWeightPoint", weight);
            fit->setSizeWeightPoint(weight);
            engine::Point value = fit->getSizeValuePoint();
            readAttrPoint(element, "SizeValuePoint", value);
            fit->setSizeValuePoint(value);
        }
        // Belongs to the size group and is set after its points, so the size setters above run
        // with the flag's earlier value.
        fit->setEffectChildrenSize(readAttrBoolean(element, "EffectChildrenSize"));
    }
    // Runs after the fit setters, so the common attributes are applied to a node that has already
    // been fitted.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
