#pragma once
#include "engine/actions/ActionInterval.h"

namespace elf {

// Jolts the target around its place: every `interval` seconds it jumps to a
// fresh random offset within ±amplitude/2 on each axis. Stopping puts it back.
class ShakeAction : public engine::ActionInterval {
public:
    static ShakeAction* create(float duration, float amplitude, float interval);
    bool initWithDuration(float duration, float amplitude, float interval);

    float getOffsetX() const { return _offsetX; }
    float getOffsetY() const { return _offsetY; }

    ShakeAction* copy() override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;

protected:
    float _offsetX = 0;
    float _offsetY = 0;
    float _amplitude = 0;
    float _interval = 0;
    float _accumulated = 0;
};

} // namespace elf
