#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// Draws its picture through a program made from shader files, with two vec4
// parameters ("params0", "params1") that scripts set. Its program is its own:
// image changes keep it.
class ShaderNode : public ElfNode {
public:
    static ShaderNode* create();
    bool init() override;

    // A null vertex file takes the standard position-texture-colour one. A file
    // that cannot be read, or sources that do not build, keep the current program.
    virtual void setShaderVertFrag(const char* vertexFile, const char* fragmentFile);
    // index 0 or 1; another logs "Index Out Of Array Bounds." and stores nothing.
    virtual void setVect(int index, float x, float y, float z, float w);
    virtual void buildCustomUniforms();
    virtual void setCustomUniforms();

    void setResid(const char* resid) override;
    void setTexture(engine::Texture2D* texture) override;
    void setBackgroundNotification() {}
    void draw() override;

    const float* getVect(int index) const { return index == 1 ? _vect[1] : _vect[0]; }
    int getUniformLocation(int index) const { return index == 1 ? _location[1] : _location[0]; }

private:
    float _vect[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    int _location[2] = {-1, -1};
};

} // namespace elf
