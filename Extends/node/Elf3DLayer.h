#pragma once
#include "Extends/node/Elf3DNode.h"
#include "Extends/node/Perspective.h"

namespace elf {

// The root of a subtree drawn in perspective with the depth test on; the
// projection in force before it is back for whatever is drawn after it.
class Elf3DLayer : public Elf3DNode {
public:
    static Elf3DLayer* create();
    Elf3DLayer();
    ~Elf3DLayer() override;
    // Starts from the engine's own 3D projection: 60°, the window's aspect and
    // its near and far depths.
    bool init() override;

    // The aspect argument is not used: the window's pixel width ÷ height is.
    virtual void setPerspective(float fovy, float aspect, float zNear, float zFar);
    Perspective getPerspective() const;

    void visit() override;

protected:
    float _fovy = 60;
    float _aspect = 1;
    float _zNear = 0.1f;
    float _zFar = 1000;
};

} // namespace elf
