#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() { _target = nullptr; }

} // namespace engine
