/*
 * Masks what is drawn between a begin node and a later end node. The begin node clears the stencil
 * buffer, draws its bound stencil node and its own subtree as the mask, then sets the test so that
 * later drawing passes only where the stencil holds 1; the end node switches the test off. For
 * alpha testing, the subtree's programs are swapped for another one, and each node's own program
 * waits in its user object until the swap is undone.
 */
#include "Extends/node/StencilBeginNode.h"
#include "engine/base/Log.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include <vector>

using namespace engine;

namespace elf {

bool StencilBeginNode::sStencilChecked = false;

namespace {

constexpr float kAlphaThreshold = 0.5f;

ShaderProgram* savedProgram(Node* node) { return dynamic_cast<ShaderProgram*>(node->getUserObject()); }

// Returns a copy that holds references, so the walks stay valid if a call on a child changes the
// child list.
std::vector<RefPtr<Ref>> childrenOf(Node* node) {
    if (node->getChildrenCount() == 0) return {};
    return node->getChildren()->data();
}

} // namespace

StencilBeginNode* StencilBeginNode::create() {
    auto* node = new StencilBeginNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

StencilBeginNode::~StencilBeginNode() = default;

void StencilBeginNode::swapIn(Node* node, ShaderProgram* program) {
    if (!node) return;
    node->setUserObject(node->getShaderProgram());
    node->setShaderProgram(program);
    for (auto& c : childrenOf(node)) {
        auto* child = static_cast<Node*>(c.get());
        // A user object already in place leaves no slot for the saved program, so that child is
        // passed over with its whole subtree.
        if (!child->getUserObject()) swapIn(child, program);
    }
}

void StencilBeginNode::swapBack(Node* node) {
    if (!node) return;
    ShaderProgram* own = savedProgram(node);
    // No saved program means this node was not swapped, and the walk goes no deeper here.
    if (!own) return;
    RefPtr<ShaderProgram> keep(own);
    node->setShaderProgram(own);
    node->setUserObject(nullptr);
    for (auto& c : childrenOf(node)) swapBack(static_cast<Node*>(c.get()));
}

// This node's own slot may hold something of a script's or another part's:
// it is left alone, and only the children take part in the swap then.
void StencilBeginNode::swapInSubtree() {
    ShaderProgram* program = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest);
    if (!program) return;
    if (!getUserObject()) {
        swapIn(this, program);
    } else {
        for (auto& c : childrenOf(this)) {
            auto* child = static_cast<Node*>(c.get());
            if (!child->getUserObject()) swapIn(child, program);
        }
    }
    _swapped = true;
}

void StencilBeginNode::swapBackSubtree() {
    if (savedProgram(this)) {
        swapBack(this);
    } else {
        for (auto& c : childrenOf(this)) swapBack(static_cast<Node*>(c.get()));
    }
    _swapped = false;
}

void StencilBeginNode::setStencilEnable(bool enable) {
    _stencilEnabled = enable;
    if (enable && _alphaTestEnabled && !_swapped) swapInSubtree();
    else if (!enable && _alphaTestEnabled) swapBackSubtree();
}

void StencilBeginNode::bindStencilNode(Node* node) {
    // Climbs from this node to the root looking for the candidate. Null skips the loop and unbinds
    // the stencil.
    for (Node* n = this; node && n; n = n->getParent()) {
        if (n == node) {
            log("StencilBeginNode: a node cannot draw itself or an ancestor as its stencil");
            return;
        }
    }
    _stencilNode = node;
}

void StencilBeginNode::visit() {
    // _visiting breaks the recursion when the stencil node's drawing leads back here.
    if (!_visible || _visiting) return;
    RefPtr<Node> keep(this);
    if (_stencilEnabled) {
        if (!sStencilChecked) {
            sStencilChecked = true;
            GLint bits = 0;
            glGetIntegerv(GL_STENCIL_BITS, &bits);
            if (bits < 1) log("Stencil buffer is not enabled.");
        }
        // Quads queued so far were meant to draw without the mask.
        gl::beginCustomDraw();
        gl::enableStencil(true);
        // Inside: cleared to 0 and the mask writes 1, so its shape passes the later test. Outside:
        // cleared to 1 and the mask writes 0, so its shape is cut out.
        glClearStencil(_stencilInside ? 0 : 1);
        glClear(GL_STENCIL_BUFFER_BIT);
        // The mask always passes and is written to the stencil as it draws. Colour writes stay on,
        // so it is visible too.
        glStencilFunc(GL_ALWAYS, _stencilInside ? 1 : 0, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        if (_alphaTestEnabled) {
            ShaderProgram* program = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest);
            if (program) {
                program->setUniformLocationWith1f(program->getUniformLocationForName(kUniformAlphaTestValue),
                                                  kAlphaThreshold);
                if (!_swapped) swapInSubtree();
            }
        }
        if (_stencilNode) {
            RefPtr<Node> stencil = _stencilNode;
            // Guards a stencil node that became an ancestor since it was bound.
            _visiting = true;
            stencil->visit();
            _visiting = false;
        }
    } else {
        gl::enableStencil(false);
    }
    _visiting = true;
    ElfNode::visit();
    _visiting = false;
    if (_stencilEnabled) {
        // Mask quads still queued must reach the stencil buffer before the rule changes from
        // writing to testing.
        gl::beginCustomDraw();
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

StencilEndNode* StencilEndNode::create() {
    auto* node = new StencilEndNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void StencilEndNode::visit() {
    if (!_visible) return;
    RefPtr<Node> keep(this);
    ElfNode::visit();
    if (_stencilEnabled) {
        // Masked quads still queued have to be drawn while the test is on.
        gl::beginCustomDraw();
        gl::enableStencil(false);
    }
}

} // namespace elf
