#pragma once
#include "engine/base/Geometry.h"

namespace elf {

// Frame size and design resolution of the director's GL view, for scripts.
class DirectorHelper {
public:
    // The view's frame in pixels; zero without a view.
    static engine::Size getFrameSize();
    // Show-all policy: the whole design area stays visible, scaled uniformly.
    static void setDesignResolutionSize(float width, float height);
};

} // namespace elf
