#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace elf {

using SEL_ElfFuncInt = void (engine::Ref::*)(engine::Ref*, int);

// A native (object, int) callback on a retained target.
class ElfFuncInt : public engine::Ref {
public:
    static ElfFuncInt* create(engine::Ref* target, SEL_ElfFuncInt func);
    virtual void execute(engine::Ref* object, int value);

private:
    ElfFuncInt() = default;
    engine::RefPtr<engine::Ref> _target;
    SEL_ElfFuncInt _func = nullptr;
};

} // namespace elf
