#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// An image node whose own program adds a constant colour (r, g, b, a in 0..1)
// to every texel, transparent ones included; AddColorAction sets that colour.
// The program is the node's own: setShaderProgram is refused, so neither the
// base initialiser nor a flash player spreading its program replaces it.
class AddColorNode : public ElfNode {
public:
    static AddColorNode* create();

    bool initWithTexture(engine::Texture2D* texture, const engine::Rect& rect, bool rotated) override;
    using engine::Sprite::initWithTexture;
    void setShaderProgram(engine::ShaderProgram* program) override;
    void draw() override;

    virtual void setAddColor(float r, float g, float b, float a);
    const float* getAddColor() const { return _addColor; }
    void updateAddColorToShader();
    void buildCustomUniforms();
    void initShader();
    int getAddColorLocation() const { return _location; }

protected:
    float _addColor[4] = {0, 0, 0, 0};
    int _location = -1;
};

} // namespace elf
