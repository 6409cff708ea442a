#pragma once
#include "Extends/action/Interpolator.h"
#include "engine/actions/ActionEase.h"

namespace elf {

// Runs an interval action with its time bent by an interpolator. Results
// outside 0..1 are passed on, so overshooting curves move past the end. No
// interpolator means linear time.
class ElfInterAction : public engine::ActionEase {
public:
    // Null when there is no action to run.
    static ElfInterAction* create(engine::ActionInterval* action, const Interpolator* interpolator);
    ElfInterAction();
    ~ElfInterAction() override;
    // Keeps the pointer: interpolators are shared and never freed.
    virtual bool initInterpolator(const Interpolator* interpolator);
    const Interpolator* getInterpolator() const { return _interpolator; }

    ElfInterAction* copy() override;
    engine::ActionInterval* reverse() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    const Interpolator* _interpolator = nullptr; // shared, not owned
};

} // namespace elf
