#pragma once
#include "engine/scene/transitions/TransitionScene.h"

namespace engine {

// The outgoing scene spins and shrinks away, then the incoming one spins in.
class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create(float duration, Scene* scene);

protected:
    void runTransition() override;
};

// The outgoing scene shrinks and hops away; the incoming one hops in and grows.
class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create(float duration, Scene* scene);

protected:
    void runTransition() override;
};

// The outgoing scene shrinks while the incoming one grows.
class TransitionShrinkGrow : public TransitionScene {
public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    virtual ActionInterval* easeActionWithAction(ActionInterval* action);

protected:
    void runTransition() override;
};

} // namespace engine
