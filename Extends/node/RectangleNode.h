#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// Fills its content rectangle with its own colour and opacity (cascaded like
// any sprite's); its picture, if any, is not drawn.
class RectangleNode : public ElfNode {
public:
    static RectangleNode* create();
    // Taken only while the node has none: once initialised it keeps its program.
    void setShaderProgram(engine::ShaderProgram* program) override;
    void draw() override;
};

} // namespace elf
