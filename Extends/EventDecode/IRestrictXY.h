#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace elf {

// Bends a drag step, e.g. to keep a swipe on one axis.
class IRestrictXY : public engine::Ref {
public:
    virtual engine::Point restrict(float dx, float dy) = 0;
};

} // namespace elf
