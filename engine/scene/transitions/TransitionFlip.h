#pragma once
#include "engine/scene/transitions/TransitionScene.h"

namespace engine {

// The outgoing scene turns edge-on, then the incoming one turns into view:
// about the vertical axis (FlipX), the horizontal one (FlipY) or a diagonal
// (FlipAngular). The zoom kinds also shrink out and grow in.
class TransitionFlipX : public TransitionSceneOriented {
public:
    static TransitionFlipX* create(float duration, Scene* scene,
                                   TransitionOrientation o = kCCTransitionOrientationRightOver);

protected:
    void runTransition() override;
};

class TransitionFlipY : public TransitionSceneOriented {
public:
    static TransitionFlipY* create(float duration, Scene* scene, TransitionOrientation o = kCCTransitionOrientationUpOver);

protected:
    void runTransition() override;
};

class TransitionFlipAngular : public TransitionSceneOriented {
public:
    static TransitionFlipAngular* create(float duration, Scene* scene,
                                         TransitionOrientation o = kCCTransitionOrientationRightOver);

protected:
    void runTransition() override;
};

class TransitionZoomFlipX : public TransitionSceneOriented {
public:
    static TransitionZoomFlipX* create(float duration, Scene* scene,
                                       TransitionOrientation o = kCCTransitionOrientationRightOver);

protected:
    void runTransition() override;
};

class TransitionZoomFlipY : public TransitionSceneOriented {
public:
    static TransitionZoomFlipY* create(float duration, Scene* scene,
                                       TransitionOrientation o = kCCTransitionOrientationUpOver);

protected:
    void runTransition() override;
};

class TransitionZoomFlipAngular : public TransitionSceneOriented {
public:
    static TransitionZoomFlipAngular* create(float duration, Scene* scene,
                                             TransitionOrientation o = kCCTransitionOrientationRightOver);

protected:
    void runTransition() override;
};

} // namespace engine
