#include "Extends/node/Elf3DNode.h"

using namespace engine;

namespace elf {

Elf3DNode* Elf3DNode::create() {
    auto* n = new Elf3DNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

Elf3DNode::Elf3DNode() = default;
Elf3DNode::~Elf3DNode() = default;

void Elf3DNode::transform3D() { transform(); }

void Elf3DNode::visitChildren() {}

void Elf3DNode::visit() { ElfNode::visit(); }

} // namespace elf
