#pragma once
#include "engine/base/Ref.h"

namespace elf {

using SEL_IndexListener = void (engine::Ref::*)(int);

// An index callback owned by list, animation, loader and edit-box nodes.
class IndexListener : public engine::Ref {
public:
    static IndexListener* create();
    IndexListener() = default;
    ~IndexListener() override;

    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    virtual void setListener(int handler);
    // The target is not retained; the handler stays.
    virtual void setListenerFunc(engine::Ref* target, SEL_IndexListener func);
    // Native member first, then the handler with the index.
    virtual void trigger(int index);

    int getScriptHandler() const { return _handler; }

private:
    int _handler = 0;
    SEL_IndexListener _func = nullptr;
    engine::Ref* _target = nullptr; // not retained
};

} // namespace elf
