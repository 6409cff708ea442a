#pragma once
#include "Extends/action/Action3DBy.h"

namespace elf {

// As Action3DBy, towards end values: the deltas are taken at each start.
class Action3DTo : public Action3DBy {
public:
    static Action3DTo* create(float duration, const engine::Vertex3F& position, const engine::Vertex3F& rotation,
                              const engine::Vertex3F& scale);
    bool initWithDuration(float duration, const engine::Vertex3F& position, const engine::Vertex3F& rotation,
                          const engine::Vertex3F& scale);

    Action3DTo* copy() override;
    void startWithTarget(engine::Node* target) override;

protected:
    engine::Vertex3F _endPosition;
    engine::Vertex3F _endRotation;
    engine::Vertex3F _endScale;
};

} // namespace elf
