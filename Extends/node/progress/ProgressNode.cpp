#include "Extends/node/progress/ProgressNode.h"
#include "Extends/action/ElfProgressTo.h"

using namespace engine;

namespace elf {

ProgressNode* ProgressNode::create() {
    auto* n = new ProgressNode();
    if (n->init() && n->initWithSprite(nullptr)) return autoreleased(n);
    delete n;
    return nullptr;
}

void ProgressNode::setResid(const char* resid) {
    // The document names the image twice (its own reader, then the common
    // attributes): the second, equal name keeps the image already made.
    if (_sprite && _resid == (resid ? resid : "nil")) return;
    ElfNode* image = ElfNode::create();
    image->setResid(resid);
    _resid = resid ? resid : "nil";
    setSprite(image);
    updateProgress();
}

void ProgressNode::setPercentageInTime(float percentage, float seconds) {
    stopAllActions();
    runAction(ElfProgressTo::create(seconds, percentage));
}

} // namespace elf
