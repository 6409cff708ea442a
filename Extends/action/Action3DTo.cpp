/*
 * Reduces a change towards absolute end values to the relative one of Action3DBy. Each start works
 * out the deltas from the node's state at that moment, and the inherited update does the rest.
 */
#include "Extends/action/Action3DTo.h"
#include "Extends/node/Elf3DNode.h"

using namespace engine;

namespace elf {

Action3DTo* Action3DTo::create(float duration, const Vertex3F& position, const Vertex3F& rotation,
                               const Vertex3F& scale) {
    auto* a = new Action3DTo();
    if (a->initWithDuration(duration, position, rotation, scale)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool Action3DTo::initWithDuration(float duration, const Vertex3F& position, const Vertex3F& rotation,
                                  const Vertex3F& scale) {
    // Only the interval is initialised here, because the deltas are unknown until a start.
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endPosition = position;
    _endRotation = rotation;
    _endScale = scale;
    return true;
}

Action3DTo* Action3DTo::copy() { return create(_duration, _endPosition, _endRotation, _endScale); }

void Action3DTo::startWithTarget(Node* target) {
    Action3DBy::startWithTarget(target);
    if (!_node) return;
    auto diff = [](const Vertex3F& end, const Vertex3F& start) {
        return Vertex3F{end.x - start.x, end.y - start.y, end.z - start.z};
    };
    // Needs the start values captured by the base call above. An end x of 100 from a start x of 30
    // gives 70.
    _positionDelta = diff(_endPosition, _startPosition);
    _rotationDelta = diff(_endRotation, _startRotation);
    _scaleDelta = diff(_endScale, _startScale);
}

} // namespace elf
