/*
 * A key starts on the interpolator that InterHelper returns for "Linear", and a null curve set
 * later leaves the present one in place.
 */
#include "Extends/node/animate/ElfMotionKeyNode.h"
#include "Extends/action/InterHelper.h"

namespace elf {

ElfMotionKeyNode* ElfMotionKeyNode::create() {
    auto* node = new ElfMotionKeyNode();
    if (node->init()) return engine::autoreleased(node);
    delete node;
    return nullptr;
}

ElfMotionKeyNode::ElfMotionKeyNode() : _inter(InterHelper::getInterpolator("Linear")) {}

void ElfMotionKeyNode::setInterType(const Interpolator* inter) {
    if (inter) _inter = inter;
}

} // namespace elf
