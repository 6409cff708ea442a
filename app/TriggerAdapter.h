#pragma once
#include "app/TriggerListener.h"

namespace elf {

using SEL_Trigger = void (engine::Ref::*)(engine::Node*);

// Delivers a trigger to a native member function.
class TriggerAdapter : public TriggerListener {
public:
    static TriggerAdapter* create(engine::Ref* target, SEL_Trigger func);
    TriggerAdapter() = default;
    void trigger(engine::Node* node) override;

private:
    engine::Ref* _target = nullptr; // not retained
    SEL_Trigger _func = nullptr;
};

} // namespace elf
