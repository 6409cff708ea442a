/*
 * Swaps a perspective projection in around the visit of its subtree and removes it afterwards.
 * init() and setPerspective() fill the four stored values, and visit() builds the matrix from them
 * each time.
 */
#include "Extends/node/Elf3DLayer.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace elf {

namespace {
float windowAspect() {
    Size px = Director::getInstance()->getWinSizeInPixels();
    // A window without a size gives 1 instead of a division by zero; 1000 by 500 pixels gives 2.
    return px.width > 0 && px.height > 0 ? px.width / px.height : 1.0f;
}
} // namespace

Elf3DLayer* Elf3DLayer::create() {
    auto* n = new Elf3DLayer();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

Elf3DLayer::Elf3DLayer() = default;
Elf3DLayer::~Elf3DLayer() = default;

bool Elf3DLayer::init() {
    if (!Elf3DNode::init()) return false;
    _fovy = 60;
    _aspect = windowAspect();
    _zNear = 0.1f;
    _zFar = Director::getInstance()->getZEye() * 2;
    return true;
}

void Elf3DLayer::setPerspective(float fovy, float, float zNear, float zFar) {
    _fovy = fovy;
    // Read only here and in init(), so a later window resize shows after the next
    // setPerspective().
    _aspect = windowAspect();
    _zNear = zNear;
    _zFar = zFar;
}

Perspective Elf3DLayer::getPerspective() const {
    Perspective p;
    p.fovy = _fovy;
    p.aspect = _aspect;
    p.zNear = _zNear;
    p.zFar = _zFar;
    return p;
}

void Elf3DLayer::visit() {
    // The director's projection (letterbox and all) is kept on the stack and
    // comes back as it was, so later siblings draw as if the layer were not here.
    MatrixMode mode = matrix::currentMode();
    matrix::mode(MatrixMode::Projection);
    matrix::push();
    matrix::load(Mat4::perspective(_fovy, _aspect, _zNear, _zFar));
    // Node transforms during the visit belong on the model-view stack.
    matrix::mode(MatrixMode::ModelView);
    gl::enableDepthTest(true);
    Elf3DNode::visit();
    // The pop works on the current mode's stack, so projection is selected again first.
    matrix::mode(MatrixMode::Projection);
    matrix::pop();
    matrix::mode(mode);
    gl::enableDepthTest(false);
}

} // namespace elf
