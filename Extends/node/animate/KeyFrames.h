#pragma once
#include "Extends/node/animate/LoopMode.h"
#include "engine/base/Ref.h"
#include <string>

namespace elf {

class ElfNode;
class Interpolator;

// A key of a property track: its frame position (from 0), the loop mode
// used when it is a track's last key, and the curve of the segment that
// starts at it. Keys made in code start at frame 0, STAY and Linear.
class AbstractKeyFrame : public engine::Ref {
public:
    AbstractKeyFrame();
    virtual void set(AbstractKeyFrame* other);
    // A new copy the caller owns (not autoreleased).
    virtual AbstractKeyFrame* clone();

    int frame = 0;
    const Interpolator* inter = nullptr;
    LoopMode mode = STAY;
};

// Every property the flash player keys, with alpha 0..1.
class FullPropertyKeyFrame : public AbstractKeyFrame {
public:
    // All zero, invisible, no resid; the caller owns it (not autoreleased).
    static FullPropertyKeyFrame* create();
    // Autoreleased, for scripts: whoever keeps it retains it.
    static FullPropertyKeyFrame* createForScript();

    using AbstractKeyFrame::set;
    virtual void set(FullPropertyKeyFrame* other);
    void set(AbstractKeyFrame* other) override;
    AbstractKeyFrame* clone() override;
    // The node's current pose: position, scales, rotation, opacity / 255,
    // resid, visibility and anchor.
    void propertyFromNode(ElfNode* node);

    float x = 0, y = 0, scaleX = 0, scaleY = 0, rotate = 0, a = 0;
    float anchorX = 0, anchorY = 0;
    bool visible = false;
    std::string resid;
};

} // namespace elf
