/*
 * Declares two families of directional transitions, each with a base class for the left side and
 * three variants derived from it. A family shares one runTransition, which reaches the variants
 * through virtual methods. Move-in variants replace only initScenes, as their move has a fixed end
 * point; slide-in variants replace action and initScenes as a pair, as their move is relative.
 */
#pragma once
#include "engine/scene/transitions/TransitionScene.h"

namespace engine {

// The incoming scene moves in over the outgoing one, from the left.
class TransitionMoveInL : public TransitionScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
    virtual ActionInterval* action();
    virtual ActionInterval* easeActionWithAction(ActionInterval* action);

protected:
    void runTransition() override;
    virtual void initScenes();
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);

protected:
    void initScenes() override;
};

class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);

protected:
    void initScenes() override;
};

class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);

protected:
    void initScenes() override;
};

// The incoming scene pushes the outgoing one out, coming from the left.
class TransitionSlideInL : public TransitionScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);
    virtual ActionInterval* action();
    virtual ActionInterval* easeActionWithAction(ActionInterval* action);

protected:
    void runTransition() override;
    // The scenes overlap by half a point while sliding, and the drawing order decides which one
    // covers that strip. Here it is the outgoing scene, lying on the right; in the right variant
    // it is the incoming one, so the right-hand scene wins in both.
    void sceneOrder() override { _isInSceneOnTop = false; }
    virtual void initScenes();
};

class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);
    ActionInterval* action() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = true; }
    void initScenes() override;
};

class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float duration, Scene* scene);
    ActionInterval* action() override;

protected:
    // Of the two vertical variants, the lower scene covers the overlap: the incoming one here, the
    // outgoing one in the top variant.
    void sceneOrder() override { _isInSceneOnTop = true; }
    void initScenes() override;
};

class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);
    ActionInterval* action() override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void initScenes() override;
};

} // namespace engine
