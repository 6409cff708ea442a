#pragma once
#include "engine/base/Geometry.h"

namespace elf {

class GeometryHelper {
public:
    // Even-odd crossing test; fewer than three vertices contain nothing.
    static bool PtInPolygon(const engine::Point& point, const engine::Point* vertices, int count);
};

} // namespace elf
