/*
 * Tests a point against a polygon by counting the edges that a ray going right from it crosses; an
 * odd count means inside.
 */
#include "Extends/utils/GeometryHelper.h"
#include <algorithm>

namespace elf {

bool GeometryHelper::PtInPolygon(const engine::Point& point, const engine::Point* vertices, int count) {
    if (!vertices || count <= 0) return false;
    int crossings = 0;
    for (int i = 0; i < count; ++i) {
        const engine::Point& a = vertices[i];
        const engine::Point& b = vertices[(i + 1) % count];
        if (a.y == b.y) continue;
        // The upper end is excluded, so where edges spanning 0..5 and 5..10 meet, a ray at 5
        // counts only the second.
        if (point.y < std::min(a.y, b.y) || point.y >= std::max(a.y, b.y)) continue;
        double xi = double(point.y - a.y) * double(b.x - a.x) / double(b.y - a.y) + double(a.x);
        if (xi > double(point.x)) ++crossings;
    }
    return crossings % 2 == 1;
}

} // namespace elf
