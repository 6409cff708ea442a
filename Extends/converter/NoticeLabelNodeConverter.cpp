#include "Extends/converter/NoticeLabelNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/text/NoticeLabelNode.h"

using namespace engine;

namespace elf {

NoticeLabelNodeConverter::NoticeLabelNodeConverter() { setLabel("NoticeLabelNode"); }

Node* NoticeLabelNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return NoticeLabelNode::create(); }

// Both values are read without defaults: an element without them is a still,
// empty ticker.
void NoticeLabelNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    auto* ticker = dynamic_cast<NoticeLabelNode*>(node);
    if (!element || !ticker) return;
    ticker->setNoticeLabelVelocity(readAttrFloat(element, "NoticeLabelVelocity") * XMLFactory::getConvertScaleFactor());
    ticker->setMaxChildCapacity(readAttrInt(element, "MaxChildCapacity"));
}

} // namespace elf
