#pragma once
#include "engine/base/Types.h"
#include "engine/scene/transitions/TransitionScene.h"

namespace engine {

// Fades the outgoing scene to a colour (black unless given), then the
// incoming scene up from it, each over half the duration.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    using TransitionScene::initWithDuration;
    bool initWithDuration(float duration, Scene* scene) override;
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void onExit() override;
    const Color4B& getColor() const { return _color; }

protected:
    void runTransition() override;
    Color4B _color{0, 0, 0, 0};
};

// Blends a render of the outgoing scene into a render of the incoming one
// (both rendered once, when the transition starts).
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    // Both scenes are shown through their renders.
    void draw() override;
    void onExit() override;

protected:
    void runTransition() override;
    bool _captured = false;
};

} // namespace engine
