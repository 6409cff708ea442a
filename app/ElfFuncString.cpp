/*
 * Passes a text to a native member function and then to a script handler, whichever are set.
 * setListener() clears the native callback too, so a holder that wants both calls it before
 * setCallFunc(). doCall() feeds execute() from the stored argument.
 */
#include "app/ElfFuncString.h"
#include "app/ScriptHandlers.h"
#include "engine/base/String.h"

namespace elf {

ElfFuncString* ElfFuncString::create() { return engine::autoreleased(new ElfFuncString()); }

ElfFuncString::~ElfFuncString() {
    cleanListener();
    _arg = nullptr;
}

void ElfFuncString::setListener(int handler) {
    cleanListener();
    _handler = handler;
}

void ElfFuncString::cleanListener() {
    int h = _handler;
    _handler = 0;
    _target = nullptr;
    _func = nullptr;
    handlers::release(h);
}

void ElfFuncString::setCallFunc(engine::Ref* target, SEL_ElfFuncString func) {
    _target = target;
    _func = func;
}

void ElfFuncString::execute(const char* text) {
    engine::RefPtr<ElfFuncString> self(this); // the member function may drop the last reference
    if (_target && _func) (_target->*_func)(text);
    if (_handler) {
        handlers::pushString(text);
        handlers::run(_handler, 1);
    }
}

void ElfFuncString::doCall(float dt) {
    (void)dt;
    auto* s = dynamic_cast<engine::String*>(_arg.get());
    // A callback may replace the argument through setARG(), so this reference keeps the text valid
    // until both have run.
    engine::RefPtr<engine::Ref> keep(_arg);
    execute(s ? s->getCString() : "");
}

engine::Ref* ElfFuncString::getARG() { return _arg.get(); }

void ElfFuncString::setARG(engine::Ref* arg) { _arg = arg; }

} // namespace elf
