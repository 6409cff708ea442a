#pragma once

namespace elf {

// Told of a finished stroke: its total movement and speed (points, points per second).
class IOnFling {
public:
    virtual ~IOnFling() = default;
    virtual void onFling(float totalX, float totalY, float speedX, float speedY) = 0;
};

} // namespace elf
