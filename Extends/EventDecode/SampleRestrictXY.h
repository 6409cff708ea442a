#pragma once
#include "Extends/EventDecode/IRestrictXY.h"

namespace elf {

// Type 0 drops the x part, 1 the y part, 2 (or anything else) keeps both.
class SampleRestrictXY : public IRestrictXY {
public:
    enum RestrictXYType { RestrictX = 0, RestrictY = 1, RestrictNone = 2 };
    static SampleRestrictXY* create(int type);
    engine::Point restrict(float dx, float dy) override;
    int getType() const { return _type; }

private:
    int _type = RestrictNone;
};

} // namespace elf
