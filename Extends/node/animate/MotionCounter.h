#pragma once
#include "Extends/node/animate/LoopMode.h"
#include "engine/base/Ref.h"

namespace elf {

class Interpolator;

// Turns counted milliseconds into a progress time between loop start and
// loop end, through a loop mode and a curve.
class MotionCounter : public engine::Ref {
public:
    // 0..5000 ms, ENDLESS, Linear.
    static MotionCounter* create();
    MotionCounter();

    void count(int ms);
    void calcProgress();
    // Only when p differs from the progress.
    void setProgress(int p);
    int getProgress() const { return _progress; }
    int getCounter() const { return _counter; }
    void reset();

    void setLoopStart(int ms) { _loopStart = ms; }
    int getLoopStart() const { return _loopStart; }
    void setLoopEnd(int ms) { _loopEnd = ms; }
    int getLoopEnd() const { return _loopEnd; }
    void setLoopMode(LoopMode mode) { _loopMode = mode; }
    LoopMode getLoopMode() const { return _loopMode; }
    // Null is ignored.
    void setInterType(const Interpolator* inter);
    const Interpolator* getInterType() const { return _inter; }

private:
    int _counter = 0;
    int _progress = 0;
    int _loopStart = 0;
    int _loopEnd = 5000;
    const Interpolator* _inter; // a shared instance
    LoopMode _loopMode = ENDLESS;
};

} // namespace elf
