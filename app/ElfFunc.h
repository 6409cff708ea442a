#pragma once
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace elf {

// Completion callback of framework actions and animation nodes: a native
// call-function action and/or a script handler, native first.
class ElfFunc : public engine::Ref {
public:
    static ElfFunc* create(int handler);
    ElfFunc() = default;
    ~ElfFunc() override;

    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    // Keeps itself (and the action) alive while the callbacks run, so either
    // may drop the last outside reference.
    virtual void execute();
    // The engine's call-function action (retained); its callback runs when
    // the action is updated to its end.
    virtual void setCallFunc(engine::FiniteTimeAction* callFunc);
    // A scheduled update runs execute().
    virtual void update(float dt);

    int getScriptHandler() const { return _handler; }
    engine::FiniteTimeAction* getCallFunc() const { return _callFunc.get(); }

private:
    int _handler = 0;
    engine::RefPtr<engine::FiniteTimeAction> _callFunc;
};

} // namespace elf
