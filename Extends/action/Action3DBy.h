#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Types.h"

namespace elf {

class Elf3DNode;

// Moves, turns and scales an Elf3DNode in three dimensions by the given deltas:
// position (x, y, vertex z), rotation (about x, about y, the ordinary z-axis
// rotation) and scale (x, y, z). Other targets are left alone.
class Action3DBy : public engine::ActionInterval {
public:
    static Action3DBy* create(float duration, const engine::Vertex3F& position, const engine::Vertex3F& rotation,
                              const engine::Vertex3F& scale);
    bool initWithDuration(float duration, const engine::Vertex3F& position, const engine::Vertex3F& rotation,
                          const engine::Vertex3F& scale);

    const engine::Vertex3F& getPositionDelta() const { return _positionDelta; }
    const engine::Vertex3F& getRotationDelta() const { return _rotationDelta; }
    const engine::Vertex3F& getScaleDelta() const { return _scaleDelta; }

    Action3DBy* copy() override;
    // The negated deltas (of the latest start, for Action3DTo).
    engine::ActionInterval* reverse() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    engine::Vertex3F _startPosition;
    engine::Vertex3F _startRotation;
    engine::Vertex3F _startScale;
    engine::Vertex3F _positionDelta;
    engine::Vertex3F _rotationDelta;
    engine::Vertex3F _scaleDelta;
    Elf3DNode* _node = nullptr; // the running target, kept alive by the engine
};

} // namespace elf
