/*
 * Creates LuaTouchNode objects; creation is the one step replaced here, and properties are read by
 * the inherited touch node code.
 */
#include "Extends/converter/LuaTouchNodeConverter.h"
#include "Extends/node/LuaTouchNode.h"

namespace elf {

LuaTouchNodeConverter::LuaTouchNodeConverter() { setLabel("LuaTouchNode"); }

engine::Node* LuaTouchNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return LuaTouchNode::create(); }

} // namespace elf
