#pragma once
#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace elf {

// Moves any node's anchor point at once.
class ActionPlaceAnchor : public engine::ActionInstant {
public:
    static ActionPlaceAnchor* create(const engine::Point& anchor);
    const engine::Point& getAnchor() const { return _anchor; }

    ActionPlaceAnchor* copy() override;
    void update(float t) override;

protected:
    engine::Point _anchor;
};

} // namespace elf
