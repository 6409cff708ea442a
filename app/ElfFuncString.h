#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace elf {

using SEL_ElfFuncString = void (engine::Ref::*)(const char*);

// A text callback: a native member function and/or a script handler.
class ElfFuncString : public engine::Ref {
public:
    static ElfFuncString* create();
    ElfFuncString() = default;
    ~ElfFuncString() override;

    // Forgets everything (handler, target, member), then stores the handler.
    void setListener(int handler);
    void cleanListener();
    // The target is not retained; the handler stays.
    void setCallFunc(engine::Ref* target, SEL_ElfFuncString func);
    void execute(const char* text);
    // Scheduler form: execute() with the stored argument's text (a string
    // object) or the empty text.
    void doCall(float dt);

    virtual engine::Ref* getARG();
    virtual void setARG(engine::Ref* arg);

    int getScriptHandler() const { return _handler; }

private:
    int _handler = 0;
    engine::Ref* _target = nullptr; // not retained
    SEL_ElfFuncString _func = nullptr;
    engine::RefPtr<engine::Ref> _arg;
};

} // namespace elf
