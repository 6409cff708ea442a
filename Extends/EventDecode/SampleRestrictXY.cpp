/*
 * Filters a drag step by the type fixed in create(): a step of (3, 4) becomes (0, 4), (3, 0) or
 * stays whole.
 */
#include "Extends/EventDecode/SampleRestrictXY.h"

namespace elf {

SampleRestrictXY* SampleRestrictXY::create(int type) {
    auto* r = engine::autoreleased(new SampleRestrictXY());
    r->_type = type;
    return r;
}

engine::Point SampleRestrictXY::restrict(float dx, float dy) {
    if (_type == RestrictX) return engine::Point(0, dy);
    if (_type == RestrictY) return engine::Point(dx, 0);
    return engine::Point(dx, dy);
}

} // namespace elf
