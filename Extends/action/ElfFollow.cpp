/*
 * Moves a node towards another in world space, so the two may have different parents. The start
 * point is captured once, while the destination is read again on every update.
 */
#include "Extends/action/ElfFollow.h"
#include "Extends/action/ElfBind.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

ElfFollow* ElfFollow::create(float duration, Node* destination) {
    auto* a = new ElfFollow();
    if (a->initWithDuration(duration) && a->initWithDestinationNode(destination)) return autoreleased(a);
    delete a;
    return nullptr;
}

ElfFollow::ElfFollow() = default;
ElfFollow::~ElfFollow() = default;

bool ElfFollow::initWithDestinationNode(Node* destination) {
    if (!destination) {
        log("ElfFollow: no destination node");
        return false;
    }
    _destination = destination;
    return true;
}

ElfFollow* ElfFollow::copy() { return create(_duration, _destination.get()); }

void ElfFollow::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Point start;
    if (bindgeom::worldPointOf(target, start)) {
        _startX = start.x;
        _startY = start.y;
    }
}

void ElfFollow::update(float t) {
    Point world;
    if (!_target || !_target->getParent() || !bindgeom::worldPointOf(_destination.get(), world)) return;
    // From start x 0 with the destination at 100, t = 0.5 gives 50. If the destination has moved
    // to 200 by t = 1, the result is 200, so the target still arrives.
    Point v(_startX + (world.x - _startX) * t, _startY + (world.y - _startY) * t);
    bindgeom::placeAtWorldPoint(_target, v);
}

} // namespace elf
