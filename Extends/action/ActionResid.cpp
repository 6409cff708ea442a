/*
 * Passes a stored image name, or null, to setResid on an ElfNode target.
 */
#include "Extends/action/ActionResid.h"
#include "Extends/node/ElfNode.h"

using namespace engine;

namespace elf {

ActionResid* ActionResid::create(const char* resid) {
    auto* a = new ActionResid();
    // A std::string cannot hold null, so this flag remembers it for copy and update.
    a->_hasResid = resid != nullptr;
    if (resid) a->_resid = resid;
    return autoreleased(a);
}

ActionResid* ActionResid::copy() { return create(_hasResid ? _resid.c_str() : nullptr); }

void ActionResid::update(float) {
    if (auto* node = dynamic_cast<ElfNode*>(_target)) node->setResid(_hasResid ? _resid.c_str() : nullptr);
}

} // namespace elf
