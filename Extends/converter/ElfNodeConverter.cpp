/*
 * Creates plain framework nodes and passes their label to the base, which does the property
 * reading.
 */
#include "Extends/converter/ElfNodeConverter.h"
#include "Extends/node/ElfNode.h"

namespace elf {

ElfNodeConverter::ElfNodeConverter() : BasicNodeConverter("ElfNode") {}

engine::Node* ElfNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return ElfNode::create(); }

} // namespace elf
