#include "Extends/node/render/RenderNode.h"
#include "engine/base/Log.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Texture2D.h"
#include <algorithm>
#include <vector>

using namespace engine;

namespace elf {

RenderNode* RenderNode::create() {
    auto* n = new RenderNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

void RenderNode::onEnter() { ElfNode::onEnter(); }
void RenderNode::onExit() { ElfNode::onExit(); }

// The image's texture may be shared through the cache with every node showing
// that picture; the copy goes into a texture of this node's own, same size.
Texture2D* RenderNode::privateTexture() {
    Texture2D* tex = _texture.get();
    if (!tex) return nullptr;
    if (tex == _own.get()) return tex;
    unsigned int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    if (w == 0 || h == 0) return nullptr;
    std::vector<uint8_t> zeros(size_t(w) * h * 4, 0);
    RefPtr<Texture2D> own(autoreleased(new Texture2D()));
    if (!own->initWithData(zeros.data(), Texture2D::PixelFormat::RGBA8888, w, h, tex->getContentSizeInPixels())) {
        log("RenderNode: cannot make its %u x %u texture", w, h);
        return nullptr;
    }
    Rect rect = _rect;
    bool rotated = _rectRotated;
    Size untrimmed = _contentSize;
    _own = own;
    setTexture(own.get());
    setTextureRect(rect, rotated, untrimmed);
    return own.get();
}

void RenderNode::update(float) {
    if (!_imageShown || !_visible || !_texture) return;
    Texture2D* tex = privateTexture();
    if (!tex) return;
    RefPtr<Node> keep(this);
    gl::beginCustomDraw();
    GLfloat oldColor[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    matrix::push();
    const int W = int(getWidth() + 0.1f), H = int(getHeight() + 0.1f);
    // Upside down about the centre: the copy lands in the texture bottom row
    // first, which the sprite shows at the top.
    matrix::translate(W / 2.0f, H / 2.0f, 0);
    matrix::scale(1, -1, 1);
    matrix::translate(-W / 2.0f, -H / 2.0f, 0);
    if (_children && _children->count() > 0) {
        sortAllChildren();
        // A child's visit may remove children; walk a copy.
        std::vector<RefPtr<Ref>> kids = _children->data();
        for (auto& c : kids) static_cast<Node*>(c.get())->visit();
        _reorderChildDirty = false;
    }
    gl::beginCustomDraw(); // queued quads reach the buffer before the copy
    matrix::pop();

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int cw = std::min({2 * W, int(tex->getPixelsWide()), int(viewport[2])});
    int ch = std::min({2 * H, int(tex->getPixelsHigh()), int(viewport[3])});
    if (cw > 0 && ch > 0) {
        gl::bindTexture2D(tex->getName());
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, cw, ch);
    }
    if (_clearAfterRender) glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
}

void RenderNode::visit() {
    if (!_visible) return;
    matrix::push();
    transform();
    draw();
    _reorderChildDirty = false;
    matrix::pop();
}

} // namespace elf
