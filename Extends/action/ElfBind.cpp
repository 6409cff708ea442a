/*
 * Keeps one node on top of another even when they have different parents, by going through world
 * space. Each update reads the destination's world point and converts it into the target parent's
 * space. Nothing is captured at start, so a moving destination is followed at once.
 */
#include "Extends/action/ElfBind.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

namespace bindgeom {

bool worldPointOf(Node* node, Point& world) {
    Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return false;
    const Size& ps = parent->getContentSize();
    const Point& p = node->getPosition();
    // In a parent of 200 by 100, position (10, -20) is the parent-space point (110, 30), which is
    // what the conversion expects.
    world = parent->convertToWorldSpace(Point(p.x + ps.width / 2, p.y + ps.height / 2));
    return true;
}

bool placeAtWorldPoint(Node* node, const Point& world) {
    Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return false;
    const Size& ps = parent->getContentSize();
    Point local = parent->convertToNodeSpace(world);
    // The inverse step of worldPointOf: half the parent's size comes off again, so (110, 30)
    // becomes (10, -20).
    node->setPosition(Point(local.x - ps.width / 2, local.y - ps.height / 2));
    return true;
}

} // namespace bindgeom

ElfBind* ElfBind::create(float duration, Node* destination) {
    auto* a = new ElfBind();
    if (a->initWithDuration(duration) && a->initWithDestinationNode(destination)) return autoreleased(a);
    delete a;
    return nullptr;
}

ElfBind::ElfBind() = default;
ElfBind::~ElfBind() = default;

bool ElfBind::initWithDestinationNode(Node* destination) {
    if (!destination) {
        log("ElfBind: no destination node");
        return false;
    }
    _destination = destination;
    return true;
}

ElfBind* ElfBind::copy() { return create(_duration, _destination.get()); }

void ElfBind::update(float) {
    // Nothing to follow while either end is out of a tree.
    Point world;
    if (!_target || !_target->getParent() || !bindgeom::worldPointOf(_destination.get(), world)) return;
    bindgeom::placeAtWorldPoint(_target, world);
}

} // namespace elf
