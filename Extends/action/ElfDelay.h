#pragma once
#include "app/ElfFunc.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace elf {

// A delay that reports when it leaves, like ElfAction; being finite-time it can
// stand inside sequences, where it reports when the sequence moves past it.
class ElfDelay : public engine::FiniteTimeAction {
public:
    static ElfDelay* create(float duration);
    explicit ElfDelay(float duration = 0);
    ~ElfDelay() override;

    virtual void setListener(int scriptHandler);
    virtual void setListenerFunc(engine::FiniteTimeAction* callFunc);
    virtual ElfDelay* clone();

    // The inner delay's; sequences read the wrapper's own duration, which
    // setDuration keeps equal to it.
    float getDuration() const;
    float getElapsed() const;
    void setDuration(float duration);
    ElfFunc* getListener() const { return _listener.get(); }

    ElfDelay* copy() override { return clone(); }
    bool isDone() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

protected:
    engine::RefPtr<ElfFunc> _listener;
    engine::RefPtr<engine::DelayTime> _inner;
};

} // namespace elf
