#pragma once
#include "app/TriggerListener.h"

namespace elf {

// Delivers a trigger to a script handler (called without arguments).
class TriggerScriptAdapter : public TriggerListener {
public:
    static TriggerScriptAdapter* create();
    TriggerScriptAdapter() = default;
    ~TriggerScriptAdapter() override;
    void trigger(engine::Node* node) override;
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return _handler; }

private:
    int _handler = 0;
};

} // namespace elf
