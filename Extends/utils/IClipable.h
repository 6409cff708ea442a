#pragma once

namespace elf {

// A node that shows its subtree only inside an area: touch nodes below it take
// a touch only where the area answers true (screen coordinates).
class IClipable {
public:
    virtual ~IClipable() = default;
    virtual bool isInClipSize(float x, float y) = 0;
};

} // namespace elf
