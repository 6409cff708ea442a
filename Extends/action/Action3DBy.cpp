/*
 * Interpolates nine values of an Elf3DNode linearly. startWithTarget captures the node's state,
 * and update then writes start + t * delta, so each call is independent of the one before and
 * rounding errors do not add up. The start has to come first, as it also sets _node; with a target
 * of another type _node is null and update does nothing.
 */
#include "Extends/action/Action3DBy.h"
#include "Extends/node/Elf3DNode.h"

using namespace engine;

namespace elf {

namespace {
Vertex3F negated(const Vertex3F& v) { return Vertex3F{v.x * -1.0f, v.y * -1.0f, v.z * -1.0f}; }
} // namespace

Action3DBy* Action3DBy::create(float duration, const Vertex3F& position, const Vertex3F& rotation,
                               const Vertex3F& scale) {
    auto* a = new Action3DBy();
    if (a->initWithDuration(duration, position, rotation, scale)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool Action3DBy::initWithDuration(float duration, const Vertex3F& position, const Vertex3F& rotation,
                                  const Vertex3F& scale) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _positionDelta = position;
    _rotationDelta = rotation;
    _scaleDelta = scale;
    return true;
}

Action3DBy* Action3DBy::copy() { return create(_duration, _positionDelta, _rotationDelta, _scaleDelta); }

ActionInterval* Action3DBy::reverse() {
    // Scale deltas are added, not multiplied, so negation undoes them: a scale of 1 with delta 0.5
    // ends at 1.5, and the reverse takes 1.5 back to 1.
    return Action3DBy::create(_duration, negated(_positionDelta), negated(_rotationDelta), negated(_scaleDelta));
}

void Action3DBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _node = dynamic_cast<Elf3DNode*>(target);
    if (!_node) return;
    const Point& p = _node->getPosition();
    _startPosition = Vertex3F{p.x, p.y, _node->getVertexZ()};
    _startRotation = Vertex3F{_node->getRotateX(), _node->getRotateY(), _node->getRotation()};
    _startScale = Vertex3F{_node->getScaleX(), _node->getScaleY(), _node->getScaleZ()};
}

void Action3DBy::stop() {
    // Cleared so that an update after the stop returns early instead of reaching a node this
    // action no longer runs on.
    _node = nullptr;
    ActionInterval::stop();
}

void Action3DBy::update(float t) {
    if (!_node) return;
    _node->setPosition(Point(_startPosition.x + t * _positionDelta.x, _startPosition.y + t * _positionDelta.y));
    _node->setVertexZ(_startPosition.z + t * _positionDelta.z);
    _node->setRotateX(_startRotation.x + t * _rotationDelta.x);
    _node->setRotateY(_startRotation.y + t * _rotationDelta.y);
    _node->setRotation(_startRotation.z + t * _rotationDelta.z);
    _node->setScaleX(_startScale.x + t * _scaleDelta.x);
    _node->setScaleY(_startScale.y + t * _scaleDelta.y);
    _node->setScaleZ(_startScale.z + t * _scaleDelta.z);
}

} // namespace elf
