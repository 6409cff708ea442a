#pragma once
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class ActionInterval;

// Which way an oriented transition goes. Horizontal kinds read left/right,
// vertical ones up/down; the two pairs share values.
enum TransitionOrientation {
    kCCTransitionOrientationLeftOver = 0,
    kCCTransitionOrientationRightOver = 1,
    kCCTransitionOrientationUpOver = 0,
    kCCTransitionOrientationDownOver = 1,
};

// A scene that animates from the running scene to a new one. It drives both
// scenes' hooks itself: on entering, the incoming scene enters and the outgoing
// one is told its exit has started; when the animation is over the director is
// asked to replace the transition by the incoming scene, which is then told its
// entry is finished, and the outgoing scene exits. Touch dispatch is off while
// the transition runs. The plain transition simply shows the incoming scene on
// top for its duration.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    bool isTransition() const override { return true; }
    void draw() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Ends the animation: both scenes are reset and the switch happens next frame.
    void finish();
    void hideOutShowIn();

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }
    bool isFinished() const { return _finished; }

protected:
    // Decides the drawing order (in on top by default); called by initWithDuration.
    virtual void sceneOrder() { _isInSceneOnTop = true; }
    // Starts the animation, after the hooks of onEnter ran.
    virtual void runTransition();
    void setNewScene(float dt);

    RefPtr<Scene> _inScene, _outScene;
    float _duration = 0;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;
    bool _finishing = false;
    bool _finished = false;
};

// A transition that goes one of two ways.
class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float duration, Scene* scene, TransitionOrientation orientation);
    using TransitionScene::initWithDuration;
    virtual bool initWithDuration(float duration, Scene* scene, TransitionOrientation orientation);
    TransitionOrientation getOrientation() const { return _orientation; }

protected:
    TransitionOrientation _orientation = kCCTransitionOrientationLeftOver;
};

} // namespace engine
