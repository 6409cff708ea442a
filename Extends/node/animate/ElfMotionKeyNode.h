#pragma once
#include "Extends/node/ElfNode.h"
#include "Extends/node/animate/LoopMode.h"

namespace elf {

class Interpolator;

// A key of a motion track: its ordinary node state holds the key's values
// (position, rotation, scales, colour and opacity, visibility). Keys made in
// code start at time 0, STAY and Linear.
class ElfMotionKeyNode : public ElfNode {
public:
    static ElfMotionKeyNode* create();
    ElfMotionKeyNode();

    void setTime(int ms) { _time = ms; }
    int getTime() const { return _time; }
    // The curve of the segment starting at this key; null is ignored.
    void setInterType(const Interpolator* inter);
    const Interpolator* getInterType() const { return _inter; }
    // Used when this key is the last of its track.
    void setLoopMode(LoopMode mode) { _loopMode = mode; }
    LoopMode getLoopMode() const { return _loopMode; }

private:
    int _time = 0;
    const Interpolator* _inter; // a shared instance
    LoopMode _loopMode = STAY;
};

} // namespace elf
