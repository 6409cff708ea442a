#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// A framework image drawn in greyscale: the disabled look of buttons and tabs
// that have no disabled picture of their own. Grey from creation on; tint and
// opacity do not change how the grey image looks.
class ElfGrayNode : public ElfNode {
public:
    static ElfGrayNode* create();

    using ElfNode::initWithTexture;
    // Every sprite initialisation ends here, so a new node is already grey.
    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;
    // The node keeps the program it chose itself: the automatic choice that
    // follows a texture change must not replace the grey one.
    void setShaderProgram(engine::ShaderProgram* program) override;
    void setGrayEnabled(bool enabled);
    bool getGrayEnabled() const { return _grayEnabled; }

    void draw() override;

private:
    bool _grayEnabled = false;
};

} // namespace elf
