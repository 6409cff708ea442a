#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/utils/IClipable.h"

namespace elf {

// Cuts its subtree to its own rectangle on screen (scissor test through
// ClipHelper's stack, so nested clips intersect). Touch nodes below it take
// touches only inside that rectangle, and none at all while clipping is off.
class ClipNode : public ElfNode, public IClipable {
public:
    static ClipNode* create();

    void setClipable(bool clipable) { _clipable = clipable; }
    bool getClipable() const { return _clipable; }
    bool isInClipSize(float x, float y) override;

    void visit() override;

protected:
    bool _clipable = true;
};

} // namespace elf
