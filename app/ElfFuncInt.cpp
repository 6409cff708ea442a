/*
 * Calls a stored member function on its target; a null target or function makes execute() do
 * nothing.
 */
#include "app/ElfFuncInt.h"

namespace elf {

ElfFuncInt* ElfFuncInt::create(engine::Ref* target, SEL_ElfFuncInt func) {
    auto* f = new ElfFuncInt();
    f->_target = target;
    f->_func = func;
    return engine::autoreleased(f);
}

void ElfFuncInt::execute(engine::Ref* object, int value) {
    if (!_target || !_func) return;
    // The callback may drop this object and its reference, so a local one keeps the target alive.
    engine::RefPtr<engine::Ref> target(_target);
    (target.get()->*_func)(object, value);
}

} // namespace elf
