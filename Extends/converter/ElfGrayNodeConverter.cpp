/*
 * Creates grey nodes under their own label; property reading is inherited unchanged from the base
 * converter.
 */
#include "Extends/converter/ElfGrayNodeConverter.h"
#include "Extends/node/ElfGrayNode.h"

namespace elf {

ElfGrayNodeConverter::ElfGrayNodeConverter() { setLabel("ElfGrayNode"); }

engine::Node* ElfGrayNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return ElfGrayNode::create(); }

} // namespace elf
