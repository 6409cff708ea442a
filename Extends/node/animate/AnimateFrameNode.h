#pragma once
#include "Extends/node/ElfNode.h"

namespace elf {

// One frame of an AnimateNode: an image shown for its own time.
class AnimateFrameNode : public ElfNode {
public:
    static AnimateFrameNode* create();

    float getFrameTime() const { return _frameTime; }
    void setFrameTime(float seconds) { _frameTime = seconds; }

private:
    float _frameTime = 0.1f;
};

} // namespace elf
