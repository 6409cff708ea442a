#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// A framework node with a 3D transform: turned about x and y, scaled along z,
// lifted by its vertex z; it can draw its children ordered by vertex z.
class Elf3DNode : public ElfNode {
public:
    static Elf3DNode* create();
    Elf3DNode();
    ~Elf3DNode() override;

    virtual void setRotateX(float degrees) { _rotateX = degrees; }
    virtual float getRotateX() { return _rotateX; }
    virtual void setRotateY(float degrees) { _rotateY = degrees; }
    virtual float getRotateY() { return _rotateY; }
    virtual void setScaleZ(float scale) { _scaleZ = scale; }
    virtual float getScaleZ() { return _scaleZ; }
    virtual void setDrawOrdianlByZ(bool byZ) { _drawOrdianlByZ = byZ; }
    virtual bool getDrawOrdianlByZ() { return _drawOrdianlByZ; }
    virtual void setUseDepthTest(bool use) { _useDepthTest = use; }
    virtual bool getUseDepthTest() { return _useDepthTest; }

    // The 3D transform in place of the engine's 2D one.
    virtual void transform3D();
    void visit() override;

protected:
    // Children in drawing order (vertex z ascending, stable, reversed under the
    // depth test) or in the engine's z order.
    void visitChildren();

    float _rotateX = 0;
    float _rotateY = 0;
    float _scaleZ = 1.0f;
    bool _drawOrdianlByZ = true;
    bool _useDepthTest = false;
    bool _savedDepthTest = false;
    std::vector<engine::RefPtr<engine::Node>> _sortScratch;
};

} // namespace elf
