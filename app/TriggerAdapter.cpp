/*
 * Hands the triggered node to a member function of the target, and ignores the trigger when either
 * is null.
 */
#include "app/TriggerAdapter.h"

namespace elf {

TriggerAdapter* TriggerAdapter::create(engine::Ref* target, SEL_Trigger func) {
    auto* a = new TriggerAdapter();
    a->_target = target;
    a->_func = func;
    return engine::autoreleased(a);
}

void TriggerAdapter::trigger(engine::Node* node) {
    if (_target && _func) (_target->*_func)(node);
}

} // namespace elf
