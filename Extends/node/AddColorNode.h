#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// An image node that adds a constant colour (r, g, b, a in 0..1) to every
// texel; AddColorAction sets that colour.
class AddColorNode : public ElfNode {
public:
    static AddColorNode* create();
    virtual void setAddColor(float r, float g, float b, float a);
    const float* getAddColor() const { return _addColor; }

protected:
    float _addColor[4] = {0, 0, 0, 0};
};

} // namespace elf
