#pragma once
#include "engine/base/Ref.h"

namespace elf {

class ElfNode;

// Draws a subtree of framework nodes that share one texture in a single call.
// Nodes compute their quads in the space of the bound root.
class BatchDrawer : public engine::Ref {
public:
    ElfNode* getRoot() const { return _root; }

protected:
    ElfNode* _root = nullptr; // the bound subtree's root, held without a reference
};

} // namespace elf
