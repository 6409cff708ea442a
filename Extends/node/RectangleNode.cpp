#include "Extends/node/RectangleNode.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GLStateCache.h"

using namespace engine;

namespace elf {

RectangleNode* RectangleNode::create() {
    auto* n = new RectangleNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

void RectangleNode::setShaderProgram(ShaderProgram* program) {
    if (!getShaderProgram()) ElfNode::setShaderProgram(program);
}

void RectangleNode::draw() {
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    ccLineWidth(1.0f);
    const Size& s = getContentSize();
    const Point v[4] = {Point(0, 0), Point(s.width, 0), Point(s.width, s.height), Point(0, s.height)};
    // The sprite keeps its vertex colours current (displayed colour, opacity,
    // premultiplication), so the fill follows every colour change.
    const Color4B& c = _quad.bl.colors;
    ccDrawSolidPoly(v, 4, Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
}

} // namespace elf
