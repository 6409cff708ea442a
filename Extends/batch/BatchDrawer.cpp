/*
 * Gathers the framework nodes below a root into a list and draws them through one texture atlas.
 * Binding collects the nodes, checks that they agree on a texture and fills the atlas; drawing
 * then refreshes each quad in place and issues them together. Node i in the list owns quad i in
 * the atlas, and both steps rely on that pairing. A change to the subtree's membership or texture
 * needs a new bind.
 */
#include "Extends/batch/BatchDrawer.h"
#include "Extends/node/ElfNode.h"
#include "engine/base/Assert.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/TextureAtlas.h"

#include <algorithm>

using namespace engine;

namespace elf {

BatchDrawer* BatchDrawer::create() { return autoreleased(new BatchDrawer()); }

// The array is made once and refilled by each bind, so a pointer from getNodes stays the same
// while its contents change.
BatchDrawer::BatchDrawer() : _nodes(autoreleased(new Array())) {}

BatchDrawer::~BatchDrawer() = default;

void BatchDrawer::getAllNodes(Node* node, Array* nodes) {
    if (!node || !nodes) return;
    Array* children = node->getChildren();
    if (!children) return;
    for (const RefPtr<Ref>& ref : *children) {
        // The cast doubles as the filter: a child of another type gives null, and it is skipped
        // without a look at its children.
        auto* child = dynamic_cast<ElfNode*>(static_cast<Node*>(ref.get()));
        if (!child) continue;
        nodes->addObject(child);
        getAllNodes(child, nodes);
    }
}

Texture2D* BatchDrawer::findTexture(ElfNode* root, Array* nodes) {
    if (!nodes) return nullptr;
    // Appends to the array without clearing it, so the caller must pass an empty one, as bind
    // does.
    getAllNodes(root, nodes);
    Texture2D* found = nullptr;
    for (const RefPtr<Ref>& ref : *nodes) {
        Texture2D* t = static_cast<ElfNode*>(ref.get())->getCurrentTexture();
        // A node without a texture does not break the match, but it stays in the list and still
        // takes up a quad.
        if (!t) continue;
        if (found && t != found) return nullptr;
        found = t;
    }
    return found;
}

bool BatchDrawer::bind(ElfNode* root) {
    _nodes->removeAllObjects();
    Texture2D* texture = findTexture(root, _nodes.get());
    unsigned int count = _nodes->count();
    if (count == 0 || !texture) {
        _atlas = nullptr;
        return false;
    }
    if (_atlas) {
        _atlas->removeAllQuads();
        _atlas->setTexture(texture);
        if (_atlas->getCapacity() < count && !_atlas->resizeCapacity(count)) {
            _atlas = nullptr;
            return false;
        }
    } else {
        _atlas = TextureAtlas::createWithTexture(texture, count);
        if (!_atlas) return false;
    }
    for (unsigned int i = 0; i < count; ++i)
        _atlas->updateQuad(static_cast<ElfNode*>(_nodes->objectAtIndex(i))->getQuad(), i);
    // Set only on success. The list references the descendants but does not contain the root, so
    // the root has to outlive its use here.
    _root = root;
    return true;
}

ShaderProgram* BatchDrawer::getShaderProgram() { return _root ? _root->getShaderProgram() : nullptr; }

void BatchDrawer::draw() {
    if (!_root || !_root->isVisible() || !_atlas) return;
    // Called from within the visit of the root's parent (or of a node that
    // owns a parentless root), so the ancestors' transforms are already on the
    // stack; only the root's own one is added.
    matrix::push();
    _root->transform();
    drawInner();
    matrix::pop();
}

// Leaves the visibility check and the root's transform to draw, so a direct caller must have set
// up the matrix already.
void BatchDrawer::drawInner() {
    if (!_root || !_atlas) return;
    ShaderProgram* program = _root->getShaderProgram();
    if (!program) {
        ENGINE_ASSERT(false, "No shader program set for this batch");
        return;
    }
    gl::beginCustomDraw();
    program->use();
    program->setUniformsForBuiltins();
    // The smaller count keeps i valid for both the list and the atlas.
    unsigned int count = std::min(_nodes->count(), _atlas->getTotalQuads());
    for (unsigned int i = 0; i < count; ++i) {
        auto* node = static_cast<ElfNode*>(_nodes->objectAtIndex(i));
        // The node's own quad stays in its own space, so that it still draws
        // right on its own once it is no longer batched.
        V3F_C4B_T2F_Quad& q = node->quad();
        const Vertex3F own[4] = {q.tl.vertices, q.bl.vertices, q.tr.vertices, q.br.vertices};
        // The atlas must get the quad before the corners are restored below, or it would receive
        // the node's own-space positions. On false it keeps the quad it already has at i. Only
        // positions are restored; changes to colours or texture coordinates stay.
        if (node->updateTransformForBatch(this, int(i))) _atlas->updateQuad(q, i);
        q.tl.vertices = own[0];
        q.bl.vertices = own[1];
        q.tr.vertices = own[2];
        q.br.vertices = own[3];
    }
    // The root's blend mode and shader program apply to the whole batch; those of the single nodes
    // are not consulted.
    BlendFunc blend = _root->getBlendFunc();
    gl::blendFunc(blend.src, blend.dst);
    _atlas->drawQuads();
}

} // namespace elf
