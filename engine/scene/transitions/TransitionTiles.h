#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/transitions/TransitionScene.h"

namespace engine {

// Tile transitions draw a scene through a grid of tiles over a render of it.

// Tiles of the outgoing scene disappear in random order, uncovering the incoming one.
class TransitionTurnOffTiles : public TransitionScene {
public:
    static TransitionTurnOffTiles* create(float duration, Scene* scene);
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) { return action; }

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void runTransition() override;
};

// Columns of the outgoing scene slide off up and down, then the incoming
// scene's columns slide in.
class TransitionSplitCols : public TransitionScene {
public:
    static TransitionSplitCols* create(float duration, Scene* scene);
    virtual ActionInterval* action();
    virtual ActionInterval* easeActionWithAction(ActionInterval* action);

protected:
    void runTransition() override;
};

// The same with rows sliding left and right.
class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float duration, Scene* scene);
    ActionInterval* action() override;
};

// Tiles of the outgoing scene shrink away, sweeping towards the top right.
class TransitionFadeTR : public TransitionScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);
    virtual ActionInterval* actionWithSize(const Size& size);
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) { return action; }

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void runTransition() override;
};

// ... towards the bottom left.
class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};

// ... row by row upwards.
class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};

// ... row by row downwards.
class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};

} // namespace engine
