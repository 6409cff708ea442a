/*
 * Builds a touch node whose event decoder is a LuaEventDecoder it also holds by reference.
 */
#include "Extends/node/LuaTouchNode.h"

namespace elf {

LuaTouchNode* LuaTouchNode::create() {
    auto* n = new LuaTouchNode();
    if (n->init()) return engine::autoreleased(n);
    delete n;
    return nullptr;
}

LuaTouchNode::LuaTouchNode() : _luaDecoder(LuaEventDecoder::create()) { setEventDecoder(_luaDecoder.get()); }

} // namespace elf
