#include "Extends/node/AddColorNode.h"

namespace elf {

AddColorNode* AddColorNode::create() {
    auto* n = new AddColorNode();
    if (n->init()) return engine::autoreleased(n);
    delete n;
    return nullptr;
}

void AddColorNode::setAddColor(float r, float g, float b, float a) {
    _addColor[0] = r;
    _addColor[1] = g;
    _addColor[2] = b;
    _addColor[3] = a;
}

} // namespace elf
