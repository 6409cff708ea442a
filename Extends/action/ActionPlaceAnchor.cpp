/*
 * Sets the target's anchor point whenever update runs, whatever t is; a copy carries the same
 * point.
 */
#include "Extends/action/ActionPlaceAnchor.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace elf {

ActionPlaceAnchor* ActionPlaceAnchor::create(const Point& anchor) {
    auto* a = new ActionPlaceAnchor();
    a->_anchor = anchor;
    return autoreleased(a);
}

ActionPlaceAnchor* ActionPlaceAnchor::copy() { return create(_anchor); }

void ActionPlaceAnchor::update(float) {
    if (_target) _target->setAnchorPoint(_anchor);
}

} // namespace elf
