#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// A framework node showing part of an image as a gauge; ElfProgressTo animates
// its percentage (0 to 100, clamped).
class ElfProgressTimer : public ElfNode {
public:
    static ElfProgressTimer* create();
    virtual void setPercentage(float percentage);
    virtual float getPercentage() { return _percentage; }

protected:
    float _percentage = 0;
};

} // namespace elf
