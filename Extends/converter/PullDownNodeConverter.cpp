/*
 * Builds pull-down panels from layout elements. The common attributes are read first and the
 * panel's own after them, with lengths multiplied by the conversion scale while percentages and
 * the animation life stay as written.
 */
#include "Extends/converter/PullDownNodeConverter.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/PullDowmModeHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/PullDownNode.h"

using namespace engine;

namespace elf {

PullDownNodeConverter::PullDownNodeConverter() { setLabel("PullDownNode"); }

Node* PullDownNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return PullDownNode::create(); }

void PullDownNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    auto* panel = dynamic_cast<PullDownNode*>(node);
    // A null element or a node of another class has still been through the common reader by this
    // point.
    if (!element || !panel) return;
    const float scale = XMLFactory::getConvertScaleFactor();
    panel->setPullDowmMode(PullDowmModeHelper::getPullDowmMode(readAttrString(element, "PullDownMode")));
    Point size;
    readAttrPoint(element, "OriginalSize", size);
    // At a scale of 0.5, an OriginalSize of 200 by 100 becomes 100 by 50.
    panel->setOriginalSize(Point(size.x * scale, size.y * scale));
    panel->setPercentage(readAttrFloat(element, "Percentage"));
    panel->setPercentageStart(readAttrFloat(element, "PercentageStart"));
    panel->setPercentageEnd(readAttrFloat(element, "PercentageEnd"));
    panel->setInterType(InterHelper::getInterpolator(readAttrString(element, "InterType")));
    panel->setAnimateLife(readAttrFloat(element, "AnimateLife"));
    // Scaled as a float and then cut toward zero: 25 at a scale of 0.5 is 12.5 and gives 12.
    panel->setMinLength(int(float(readAttrInt(element, "MinLength")) * scale));
}

} // namespace elf
