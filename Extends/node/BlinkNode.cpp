/*
 * Draws the node either as a plain image or in three blended passes that depend on the alpha
 * already in the frame buffer. The middle pass is a solid quad, and the node's own blend function
 * is put back at the end.
 */
#include "Extends/node/BlinkNode.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/GLStateCache.h"

using namespace engine;

namespace elf {

BlinkNode* BlinkNode::create() {
    auto* n = new BlinkNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

void BlinkNode::draw() {
    if (_plainDraw) {
        ElfNode::draw();
        return;
    }
    const BlendFunc saved = _blendFunc;
    // Each pass's quads reach GL before the blend function changes.
    _blendFunc = BlendFunc{GL_ONE_MINUS_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    ElfNode::draw();
    gl::beginCustomDraw();

    // The quad counts for more where destination alpha is low and leaves a pixel as it is where
    // that alpha is 1.
    gl::blendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
    ccLineWidth(1.0f);
    const Size& s = getContentSize();
    const Point quad[4] = {Point(0, 0), Point(s.width, 0), Point(s.width, s.height), Point(0, s.height)};
    ccDrawSolidPoly(quad, 4, _blinkColor);
    gl::beginCustomDraw();

    _blendFunc = BlendFunc{GL_SRC_ALPHA_SATURATE, GL_DST_ALPHA};
    ElfNode::draw();
    gl::beginCustomDraw();
    _blendFunc = saved;
    gl::blendFunc(saved.src, saved.dst);
}

} // namespace elf
