#include "Extends/converter/HoldAndFollowNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/HoldAndFollowNode.h"

namespace elf {

HoldAndFollowNodeConverter::HoldAndFollowNodeConverter() { setLabel("HoldAndFollowNode"); }

engine::Node* HoldAndFollowNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return HoldAndFollowNode::create();
}

// An absent setting keeps the node's own: a hold scale of 0 would make the
// piece vanish as it is picked up.
void HoldAndFollowNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    FollowNodeConverter::setNodeProperty(element, node, nodeSet);
    auto* piece = dynamic_cast<HoldAndFollowNode*>(node);
    if (!piece) return;
    auto has = [element](const char* name) { return *readAttrString(element, name) != '\0'; };
    if (has("MaxMove")) piece->setMaxMove(readAttrFloat(element, "MaxMove") * XMLFactory::getConvertScaleFactor());
    if (has("HoldTime")) piece->setHoldTime(readAttrInt(element, "HoldTime"));
    if (has("HoldScale")) piece->setHoldScale(readAttrFloat(element, "HoldScale"));
    if (has("ScaleAnimateTime")) piece->setScaleAnimateTime(readAttrFloat(element, "ScaleAnimateTime") / 1000.0f);
}

} // namespace elf
