#pragma once
#include "engine/base/Geometry.h"

namespace elf {

// One per-axis linear rule of the fit nodes: value = base × weight + value
// point, the base being the window's short edge (type 0), long edge (type 1)
// or its own axis (any other type), in points.
struct FitRule {
    bool enabled = false;
    int type = 2;
    engine::Point weight;
    engine::Point value;

    engine::Point compute() const;
    static engine::Point compute(int type, const engine::Point& weight, const engine::Point& value,
                                 const engine::Size& window);
};

} // namespace elf
