#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Runs an action on a node of its own choosing, whoever runs this one.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool initWithTarget(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;

    Node* getForcedTarget() const { return _forcedTarget.get(); }
    void setForcedTarget(Node* target) { _forcedTarget = target; }
    TargetedAction* copy() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Node> _forcedTarget;
    RefPtr<FiniteTimeAction> _action;
};

} // namespace engine
