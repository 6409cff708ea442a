#pragma once
#include "Extends/node/ElfNode.h"
#include <string>

namespace elf {

// Switches between named SimpleAnimateNode children ("states"): the children
// named after the state, or "#" and the state, show and play; the others
// hide and pause.
class MultiSimpleAnimateNode : public ElfNode {
public:
    static MultiSimpleAnimateNode* create();

    // True when a child matched (or the state was already current).
    bool setState(const char* state);
    const char* getState() const { return _state.c_str(); }

private:
    std::string _state;
};

} // namespace elf
