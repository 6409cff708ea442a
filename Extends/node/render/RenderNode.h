#pragma once
#include "Extends/node/ElfNode.h"
#include "engine/base/RefPtr.h"

namespace elf {

// Renders its children into the screen buffer during the update walk, copies
// that rectangle into its own texture and shows it as its picture; the
// children themselves are drawn only through that picture. The scene draws
// over the rectangle afterwards.
class RenderNode : public ElfNode {
public:
    static RenderNode* create();

    void setClearAfterRender(bool v) { _clearAfterRender = v; }
    bool getClearAfterRender() const { return _clearAfterRender; }

    void update(float dt) override;
    void visit() override;
    void onEnter() override;
    void onExit() override;

private:
    engine::Texture2D* privateTexture();

    bool _clearAfterRender = true;
    engine::RefPtr<engine::Texture2D> _own; // the copy target, never a cached image
};

} // namespace elf
