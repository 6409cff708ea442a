#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// Opens a stencil mask: this node and its children (and a bound stencil node)
// are drawn into the stencil buffer as well as on screen; the siblings drawn
// after it, up to a StencilEndNode, show only inside the mask (or only outside
// it). With alpha test, only the mask's pixels above half opacity count.
class StencilBeginNode : public ElfNode {
public:
    static StencilBeginNode* create();
    ~StencilBeginNode() override;

    // Drawn as part of the mask just before this node. One that is this node
    // or an ancestor would draw itself forever: refused, logged.
    void bindStencilNode(engine::Node* node);
    engine::Node* getStencilNode() const { return _stencilNode.get(); }
    void setStencilInside(bool inside) { _stencilInside = inside; }
    bool getStencilInside() const { return _stencilInside; }
    void setAlphaTestEnable(bool enable) { _alphaTestEnabled = enable; }
    bool getAlphaTestEnable() const { return _alphaTestEnabled; }
    void setStencilEnable(bool enable);
    bool getStencilEnable() const { return _stencilEnabled; }

    void visit() override;

    // The program swap through the nodes' user-object slot: each node keeps
    // its own program there while the alpha-test program is in use.
    static void swapIn(engine::Node* node, engine::ShaderProgram* program);
    static void swapBack(engine::Node* node);
    // Whether the stencil-bits check has been made in this process.
    static bool sStencilChecked;

protected:
    void swapInSubtree();
    void swapBackSubtree();

    bool _stencilEnabled = true;
    bool _stencilInside = true;
    bool _alphaTestEnabled = true;
    engine::RefPtr<engine::Node> _stencilNode;

private:
    bool _swapped = false;
    bool _visiting = false;
};

// Closes the mask its StencilBeginNode sibling opened: its own children are
// still masked, whatever is drawn after it is not.
class StencilEndNode : public ElfNode {
public:
    static StencilEndNode* create();

    void setStencilEnable(bool enable) { _stencilEnabled = enable; }
    bool getStencilEnable() const { return _stencilEnabled; }

    void visit() override;

protected:
    bool _stencilEnabled = true;
};

} // namespace elf
