#pragma once
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
class ShaderProgram;
class Texture2D;
class TextureAtlas;
} // namespace engine

namespace elf {

class ElfNode;

// Draws a subtree of framework nodes that share one texture in a single call,
// one atlas quad per node. Nodes compute their quads in the space of the bound
// root; the root itself is not drawn.
class BatchDrawer : public engine::Ref {
public:
    static BatchDrawer* create();
    BatchDrawer();
    ~BatchDrawer() override;

    // Collects the framework descendants of root and fills the atlas from them.
    // False (and the atlas released) when there are none or they do not share
    // one texture; the previous root is kept, but nothing draws until a bind
    // succeeds again.
    bool bind(ElfNode* root);
    // Draws the bound subtree in the caller's current matrix context, as the
    // root would be drawn there by its parent's visit.
    void draw();
    void drawInner();
    engine::ShaderProgram* getShaderProgram();
    // The one texture the collected nodes show, or null when they show two
    // different ones or none at all.
    engine::Texture2D* findTexture(ElfNode* root, engine::Array* nodes);
    // Framework descendants in pre-order; a non-framework child hides its own subtree.
    static void getAllNodes(engine::Node* node, engine::Array* nodes);

    ElfNode* getRoot() const { return _root; }
    engine::TextureAtlas* getTextureAtlas() const { return _atlas.get(); }
    engine::Array* getNodes() const { return _nodes.get(); }

protected:
    engine::RefPtr<engine::TextureAtlas> _atlas;
    ElfNode* _root = nullptr; // the bound subtree's root, held without a reference
    engine::RefPtr<engine::Array> _nodes;
};

} // namespace elf
