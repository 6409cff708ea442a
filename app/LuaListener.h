#pragma once
#include "engine/base/Ref.h"

namespace elf {

// A plain script callback without arguments.
class LuaListener : public engine::Ref {
public:
    static LuaListener* create(int handler);
    LuaListener() = default;
    ~LuaListener() override;

    // Clears the current handler; stores the new one unless it is 0.
    virtual void setListener(int handler);
    virtual void resetListener();
    virtual void trigger();

    int getScriptHandler() const { return _handler; }

private:
    int _handler = 0;
};

} // namespace elf
