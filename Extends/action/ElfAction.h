#pragma once
#include "app/ElfFunc.h"
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace elf {

// Runs another action unchanged and reports when it leaves, finished or
// cancelled: the listener's native call-function first, then its script
// handler.
class ElfAction : public engine::Action {
public:
    // Null (logged) without an action to wrap.
    static ElfAction* create(engine::Action* action);
    ElfAction();
    ~ElfAction() override;
    bool initWithAction(engine::Action* action);

    // The script handler is owned from here on.
    virtual void setListener(int scriptHandler);
    virtual void setListenerFunc(engine::FiniteTimeAction* callFunc);
    // A copy around a copy of the wrapped action, with its own handler on the
    // same script function; the native call-function is not carried over.
    virtual ElfAction* clone();

    ElfFunc* getListener() const { return _listener.get(); }
    engine::Action* getDelegate() const { return _delegate.get(); }

    ElfAction* copy() override { return clone(); }
    bool isDone() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

protected:
    engine::RefPtr<ElfFunc> _listener;
    engine::RefPtr<engine::Action> _delegate;
};

} // namespace elf
