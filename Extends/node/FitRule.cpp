/*
 * Computes the pair of numbers that the fit nodes use as position, scale or size.
 */
#include "Extends/node/FitRule.h"
#include "engine/scene/Director.h"
#include <algorithm>

using namespace engine;

namespace elf {

// In a 960×640 window, type 0 with weight (0.5, 1) and value (10, -20) gives (330, 620); type 2
// gives (490, 620).
Point FitRule::compute(int type, const Point& weight, const Point& value, const Size& window) {
    float bx = window.width, by = window.height;
    if (type == 0) bx = by = std::min(window.width, window.height);
    else if (type == 1) bx = by = std::max(window.width, window.height);
    return Point(bx * weight.x + value.x, by * weight.y + value.y);
}

Point FitRule::compute() const { return compute(type, weight, value, Director::getInstance()->getWinSize()); }

} // namespace elf
