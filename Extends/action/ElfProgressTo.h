#pragma once
#include "engine/actions/ActionInterval.h"

namespace elf {

class ElfProgressTimer;

// Moves a progress timer's percentage from where it is to a target; a target
// above 100 wraps (fmod 100) as it goes, exactly 100 stays.
class ElfProgressTo : public engine::ActionInterval {
public:
    static ElfProgressTo* create(float duration, float toPercentage);
    bool initWithDuration(float duration, float toPercentage);

    ElfProgressTo* copy() override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    float _to = 0;
    float _from = 0;
    ElfProgressTimer* _timer = nullptr; // the running target, kept alive by the engine
};

} // namespace elf
