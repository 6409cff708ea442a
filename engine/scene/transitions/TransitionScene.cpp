/*
 * Runs the hand-over from one scene to another. initWithDuration fixes the two scenes, onEnter
 * calls their hooks and then runTransition, whose animation has to end in finish; that resets both
 * scenes and schedules setNewScene, which makes the director replace the transition. onExit and
 * cleanup read _finished to tell a completed switch from one that was cut short.
 */
#include "engine/scene/transitions/TransitionScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Assert.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

static void setDispatch(bool on) { Director::getInstance()->getTouchDispatcher()->setDispatchEvents(on); }

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    if (t->initWithDuration(duration, scene)) return autoreleased(t);
    delete t;
    return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        ENGINE_ASSERT(false, "Argument scene must be non-nil");
        return false;
    }
    if (!Scene::init()) return false;
    // Negative and NaN durations become 0 as well, since the comparison is false for them.
    _duration = duration > 0 ? duration : 0;
    _inScene = scene;
    Scene* running = Director::getInstance()->getRunningScene();
    if (running == scene) {
        ENGINE_ASSERT(false, "Incoming scene must be different from the outgoing scene");
        return false;
    }
    // With nothing running the transition starts from an empty scene.
    _outScene = running ? running : Scene::create();
    // Called from here and not from a constructor, so that a subclass's override is the one that
    // runs.
    sceneOrder();
    return true;
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::draw() {
    Scene::draw();
    // Whichever scene is visited last is painted over the other.
    if (_isInSceneOnTop) {
        _outScene->visit();
        _inScene->visit();
    } else {
        _inScene->visit();
        _outScene->visit();
    }
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    _isSendCleanupToScene = Director::getInstance()->isSendCleanupToScene();
    setDispatch(false);
    _inScene->onEnter();
    // A stand-in for "nothing running" must run too, or actions on it would wait forever.
    if (!_outScene->isRunning()) _outScene->onEnter();
    _outScene->onExitTransitionDidStart();
    runTransition();
}

void TransitionScene::runTransition() {
    runAction(Sequence::createWithTwoActions(DelayTime::create(_duration),
                                             CallFunc::create(this, callfunc_selector(TransitionScene::finish))));
}

void TransitionScene::onExit() {
    Scene::onExit();
    setDispatch(true);
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
    } else {
        // Cut short: the incoming scene never becomes the running one.
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
    _outScene->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene) _outScene->cleanup();
    // After a completed switch the incoming scene is the one in use, so it is cleaned up only when
    // the transition was cut short.
    if (!_finished) _inScene->cleanup();
}

void TransitionScene::finish() {
    // A second call, say from another action's callback, must not schedule the switch again.
    if (_finishing) return;
    _finishing = true;
    for (Scene* s : {_inScene.get(), _outScene.get()}) {
        s->setPosition(Point(0, 0));
        s->setScale(1.0f);
        s->setRotation(0.0f);
        s->setAnchorPoint(Point(0.5f, 0.5f));
        if (s->hasCamera()) s->getCamera()->restore();
    }
    _inScene->setVisible(true);
    _outScene->setVisible(false);
    // finish is typically reached from inside an action's callback, so replacing the scene is left
    // to a scheduler tick of its own.
    schedule(schedule_selector(TransitionScene::setNewScene), 0);
}

void TransitionScene::setNewScene(float) {
    unschedule(schedule_selector(TransitionScene::setNewScene));
    // Set before replaceScene because onExit reads it: if it were still false, the incoming scene
    // would be treated as abandoned and told to exit.
    _finished = true;
    Director::getInstance()->replaceScene(_inScene);
    setDispatch(true);
    // Undoes the hiding done in finish, so the outgoing scene is not left invisible if it is shown
    // again.
    _outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

TransitionSceneOriented* TransitionSceneOriented::create(float duration, Scene* scene,
                                                         TransitionOrientation orientation) {
    auto* t = new TransitionSceneOriented();
    if (t->initWithDuration(duration, scene, orientation)) return autoreleased(t);
    delete t;
    return nullptr;
}

bool TransitionSceneOriented::initWithDuration(float duration, Scene* scene, TransitionOrientation orientation) {
    // Stored before the base call, which runs sceneOrder: an override of that can then already
    // read the orientation.
    _orientation = orientation;
    return TransitionScene::initWithDuration(duration, scene);
}

} // namespace engine
