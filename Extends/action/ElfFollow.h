#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace elf {

// Moves the target over its duration from where it was at the start to where
// the destination is now (the destination may move meanwhile).
class ElfFollow : public engine::ActionInterval {
public:
    // Null without a destination.
    static ElfFollow* create(float duration, engine::Node* destination);
    ElfFollow();
    ~ElfFollow() override;
    bool initWithDestinationNode(engine::Node* destination);
    engine::Node* getDestinationNode() const { return _destination.get(); }

    ElfFollow* copy() override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

protected:
    engine::RefPtr<engine::Node> _destination;
    float _startX = 0;
    float _startY = 0;
};

} // namespace elf
