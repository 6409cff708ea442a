/*
 * Drives the program frame by frame and keeps the scene stack. mainLoop draws a frame through
 * drawScene, or tears the run down once end was called, and then drains the autorelease pool.
 * Scene calls such as pushScene, replaceScene and popScene change the stack at once but only note
 * the scene to show in _nextScene; drawScene makes the switch through setNextScene, after the
 * scheduler update and before the visit. The projection and the window-sized grid textures follow
 * the view's size, which is read in setOpenGLView and reshapeProjection.
 */
#include "engine/scene/Director.h"
#include "engine/base/Memory.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/view/GLView.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/StatsOverlay.h"
#include "engine/scene/transitions/Grid.h"
#include <algorithm>

namespace engine {

Director* Director::getInstance() {
    // Allocated once and not deleted, so no destructor runs for it at program exit.
    static Director* d = new Director();
    return d;
}

Director::Director() {
    _scheduler = autoreleased(new Scheduler());
    _actionManager = autoreleased(new ActionManager());
    ActionManager* am = _actionManager.get();
    // Actions advance as one more scheduled update, so they stop with the scheduler while the
    // director is paused.
    _scheduler->scheduleUpdate(am, [am](float dt) { am->update(dt); }, kPrioritySystem, false);
    _scenes.reserve(15);
    _touchDispatcher = TouchDispatcher::create();
    _keypadDispatcher = KeypadDispatcher::create();
    _accelerometer = Accelerometer::create();
    TouchDispatcher::installLayerHooks();
}

NotificationCenter* Director::getNotificationCenter() const { return NotificationCenter::getInstance(); }

void Director::setScheduler(Scheduler* s) {
    // Null is ignored, because drawScene uses the scheduler without a check.
    if (s) _scheduler = s;
}

void Director::setActionManager(ActionManager* a) {
    if (a) _actionManager = a;
}

// ------------------------------------------------------------------ view

void Director::setOpenGLView(GLView* view) {
    if (!view) return;
    _view = view;
    view->setTouchDelegate(_touchDispatcher.get());
    _winSizeInPoints = view->getDesignResolutionSize();
    // Reads _view, so it must follow the assignment above.
    windowSizeTaken();
    // The cached state describes whatever was drawn to before. It is dropped ahead of the blend
    // and depth calls below so that they are made anew for this view.
    gl::invalidateStateCache();
    Renderer::getInstance()->contextChanged();
    setAlphaBlending(true);
    setDepthTest(false);
    // Sets the same projection again, because its matrices and the viewport are built from the
    // window size just read.
    setProjection(_projection);
    glClearColor(_clear[0], _clear[1], _clear[2], _clear[3]);
}

void Director::reshapeProjection() {
    if (!_view) return;
    _winSizeInPoints = _view->getDesignResolutionSize();
    windowSizeTaken();
    setProjection(_projection);
}

// Window-sized textures kept for grid effects fit the old size only: 2 x 2.4 MB
// at 960x640 held for nothing.
void Director::windowSizeTaken() {
    // Both callers make sure of a view first. An unchanged size returns early, so a repeated
    // reshape keeps the grid textures for reuse.
    Size px = _view->getViewPortRect().size;
    if (px.width == _viewPixels.width && px.height == _viewPixels.height) return;
    _viewPixels = px;
    Grabber::releaseWindowTextures();
}

Size Director::getWinSizeInPixels() const {
    // 480x320 points at a factor of 2 are 960x640 pixels.
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : _winSizeInPoints; }
Point Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Point(); }

void Director::setContentScaleFactor(float f) {
    // Zero, negative and NaN factors fail the first test and are ignored; the label layout divides
    // by this value.
    if (f > 0 && f != _contentScaleFactor) _contentScaleFactor = f;
}

// Flipping y is its own inverse, so both directions share one formula: in a window 320 high, y 20
// becomes 300 and 300 becomes 20 again.
Point Director::convertToGL(const Point& p) const { return Point(p.x, _winSizeInPoints.height - p.y); }
Point Director::convertToUI(const Point& p) const { return Point(p.x, _winSizeInPoints.height - p.y); }

// At this distance the 60 degree view of the 3D projection spans almost exactly the window height
// at z = 0, so points there map to window points. A height of 320 gives about 276.7, where the
// view is about 319.5 high.
float Director::getZEye() const { return _winSizeInPoints.height / 1.1566f; }

void Director::setViewport() {
    if (_view) _view->setViewPortInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
}

// Each built-in projection replaces the projection matrix, resets the model view matrix and leaves
// model view as the current mode.
void Director::setProjection(Projection p) {
    Size size = _winSizeInPoints;
    setViewport();
    switch (p) {
    case Projection::k2D:
        matrix::mode(MatrixMode::Projection);
        matrix::loadIdentity();
        // Nodes keep their size at any depth and are clipped outside 1024 units to either side of
        // z = 0.
        matrix::multiply(Mat4::ortho(0, size.width, 0, size.height, -1024, 1024));
        matrix::mode(MatrixMode::ModelView);
        matrix::loadIdentity();
        break;
    case Projection::k3D: {
        float zeye = getZEye();
        // A window without height would divide by zero here.
        float aspect = size.height > 0 ? size.width / size.height : 1;
        matrix::mode(MatrixMode::Projection);
        matrix::loadIdentity();
        // The eye stands at zeye and the far plane lies twice as far away, so content is visible
        // back to z = -zeye.
        matrix::multiply(Mat4::perspective(60, aspect, 0.1f, zeye * 2));
        matrix::multiply(Mat4::lookAt(size.width / 2, size.height / 2, zeye, size.width / 2, size.height / 2, 0, 0, 1, 0));
        matrix::mode(MatrixMode::ModelView);
        matrix::loadIdentity();
        break;
    }
    case Projection::kCustom:
        // The matrices are left to the caller; the viewport has still been set above.
        break;
    }
    _projection = p;
}

void Director::setAlphaBlending(bool on) {
    // The source factor GL_ONE expects colours already multiplied by their alpha. With blending
    // off, the source simply overwrites the target.
    if (on) gl::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else gl::blendFunc(GL_ONE, GL_ZERO);
}

void Director::setDepthTest(bool on) {
    glClearDepthf(1.0f);
    gl::enableDepthTest(on);
}

void Director::setClearColor(float r, float g, float b, float a) {
    _clear[0] = r; _clear[1] = g; _clear[2] = b; _clear[3] = a;
    // Without a view there may be no GL context to call. The stored colour is applied in
    // setOpenGLView and again in each drawScene.
    if (_view) glClearColor(r, g, b, a);
}

// ------------------------------------------------------------------ scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("This command can only be used to start the CCDirector. There is already a scene present.");
        return;
    }
    if (_runningScene) {
        log("Director: runWithScene called while a scene is running; replacing it");
        replaceScene(scene);
        return;
    }
    // The scene is only queued here; it enters during the next drawScene, which startAnimation
    // allows mainLoop to call.
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene && _scenes.empty()) {
        runWithScene(scene);
        return;
    }
    _sendCleanupToScene = true;
    // The stack lets go of the old scene here, but _runningScene still holds it until setNextScene
    // has run its exit hooks and cleanup.
    _scenes.back() = scene;
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The scene being covered stays on the stack and comes back after a pop, so it must exit
    // without cleanup.
    _sendCleanupToScene = false;
    _scenes.emplace_back(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_scenes.empty()) return;
    _scenes.pop_back();
    if (_scenes.empty()) {
        // Popping the last scene ends the run, with the purge in the next mainLoop.
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenes.back();
    }
}

void Director::popToSceneStackLevel(int level) {
    if (level == 0) {
        end();
        return;
    }
    int c = int(_scenes.size());
    // A stack already at or below the level is left alone. With four scenes, level 1 pops three
    // and shows the first again.
    if (level >= c) return;
    while (c > level) {
        // Keeps the scene alive through its hooks and the pop.
        RefPtr<Scene> current = _scenes.back();
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        _scenes.pop_back();
        --c;
    }
    _nextScene = _scenes.back();
    // The loop has already cleaned up the scenes it popped, so setNextScene must not do it again.
    _sendCleanupToScene = false;
}

void Director::setNextScene() {
    // Take scene A, a transition T and then scene B. When T starts, A gets no exit calls here and
    // T is entered. When B follows, T exits but B is not entered, because T has already driven its
    // hooks. Both flags are read before the pointers move.
    bool runningIsTransition = _runningScene && _runningScene->isTransition();
    bool newIsTransition = _nextScene && _nextScene->isTransition();
    // A transition drives the hooks of the scenes it holds.
    if (!newIsTransition && _runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (_sendCleanupToScene) _runningScene->cleanup();
    }
    _runningScene = _nextScene;
    _nextScene = nullptr;
    // The scene left (and a finished transition) go once this frame's
    // autoreleased objects do; their pages are given back then.
    if (!runningIsTransition && _runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::setNotificationNode(Node* node) { _notificationNode = node; }
Node* Director::getNotificationNode() const { return _notificationNode.get(); }

// ------------------------------------------------------------------ loop

void Director::setAnimationInterval(double seconds) {
    // Only stores the value; mainLoop itself does not wait for it.
    _animationInterval = seconds;
}

void Director::startAnimation() {
    // A negative time makes the next step zero, so the time spent stopped does not arrive as one
    // large step.
    _lastUpdate = -1;
    _invalid = false;
}

void Director::stopAnimation() { _invalid = true; }

void Director::pause() {
    // A second pause would otherwise save the slow interval as the one to restore. Frames are
    // still drawn while paused, but the scheduler stands still.
    if (_paused) return;
    _oldAnimationInterval = _animationInterval;
    setAnimationInterval(1 / 4.0);
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    setAnimationInterval(_oldAnimationInterval);
    _lastUpdate = -1;
    _paused = false;
    _deltaTime = 0;
}

float Director::filterDeltaTime(float dt) const {
    // With the flag set, a step of 0.25 becomes 1/60 while 0.05 passes unchanged.
    if (_ignoreBigTimeDelta && dt > 0.1f) return 0.016666668f;
    return dt;
}

void Director::calculateDeltaTime() {
    float dt;
    // A fixed step leaves _lastUpdate and _nextDeltaTimeZero alone, but still goes through the
    // big-step filter below.
    if (_fixedDeltaTime > 0) {
        dt = _fixedDeltaTime;
    } else {
        double now = Clock::monotonicSeconds();
        if (_nextDeltaTimeZero || _lastUpdate < 0) {
            dt = 0;
            _nextDeltaTimeZero = false;
        } else {
            dt = float(now - _lastUpdate);
            if (dt < 0) dt = 0;
        }
        _lastUpdate = now;
    }
    _deltaTime = filterDeltaTime(dt);
}

void Director::drawScene() {
    double started = Clock::realMonotonicSeconds();
    Clock::advanceFrame();
    calculateDeltaTime();
    if (!_paused) _scheduler->update(_deltaTime);
    if (_view) _view->presentFrame(); // the last frame, if the view kept it back

    Renderer* renderer = Renderer::getInstance();
    renderer->beginFrame();
    // glClear obeys the scissor box, so one left on from the last frame would leave part of the
    // window uncleared.
    gl::enableScissor(false);
    glClearColor(_clear[0], _clear[1], _clear[2], _clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Placed after the scheduler update, so a scene change asked for there shows in this same
    // frame.
    if (_nextScene) setNextScene();

    matrix::mode(MatrixMode::ModelView);
    matrix::push();
    if (_runningScene) {
        // The visit may replace or purge the running scene; this reference keeps it alive until
        // the visit returns.
        RefPtr<Scene> keep = _runningScene;
        keep->visit();
    }
    if (_notificationNode) _notificationNode->visit();
    // Flushed before the statistics, so the draw call count they read includes the scene's
    // batches.
    renderer->flush();
    if (_displayStats) showStats();
    matrix::pop();
    renderer->endFrame();

    ++_totalFrames;
    _accumDt += _deltaTime;
    ++_framesInWindow;
    // The rate is averaged over windows of at least half a second: 30 frames in 0.5 s give 60.
    // Until there is a rate it is worked out each frame, and a first step of zero leaves it at 0.
    if (_accumDt >= 0.5f || _frameRate == 0) {
        if (_accumDt > 0) _frameRate = float(_framesInWindow) / _accumDt;
        _accumDt = 0;
        _framesInWindow = 0;
    }
    // Taken before the listeners and the buffer swap, so their time is not counted.
    _secondsPerFrame = float(Clock::realMonotonicSeconds() - started);

    // Listeners added while these run wait for the next frame; removed ones are
    // skipped and dropped afterwards, so a steady frame copies nothing.
    _dispatchingListeners = true;
    // Goes by index because a listener may add another, and the growing vector would invalidate
    // iterators.
    for (size_t i = 0, n = _frameListeners.size(); i < n; ++i) {
        if (!_frameListeners[i].fn) continue;
        auto fn = _frameListeners[i].fn; // it may remove itself while it runs
        fn();
    }
    _dispatchingListeners = false;
    if (_listenersRemoved) {
        _frameListeners.erase(std::remove_if(_frameListeners.begin(), _frameListeners.end(),
                                             [](const Listener& l) { return !l.fn; }),
                              _frameListeners.end());
        _listenersRemoved = false;
    }
    if (_view) _view->swapBuffers();
}

void Director::showStats() {
    StatsOverlay::draw(Renderer::getInstance()->currentFrame().drawCalls, _secondsPerFrame, _frameRate,
                       _winSizeInPoints);
}

unsigned int Director::getLastDrawCalls() const { return Renderer::getInstance()->lastFrame().drawCalls; }

void Director::mainLoop() {
    // The flag stays set after the purge, so further calls come here again and draw nothing.
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purge();
        _purgeDirectorInNextLoop = true; // stays visible to the host, which then quits
    } else if (!_invalid) {
        drawScene();
    }
    // Objects autoreleased during the frame live until this point, after drawing and the listeners
    // are done.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // The heap keeps the pages of the blocks a frame frees (the driver's blocks
    // for the frame, a scene built or left, a script's temporaries) resident
    // among the blocks that live on, and blocks placed later beside them touch
    // fresh pages: the resident size crept up screen after screen, by a
    // different amount on each run of the same replay (the driver's threads
    // free their blocks in their own order). So every frame gives them back;
    // it costs the walk of the free blocks and the faults of touching the pages
    // again, about 0.1 ms a frame of the showcase and 0.2 ms of 1,000 sprites.
    memory::returnFreedPages();
}

// Only a flag, so a scene may call it from its own update: the current frame finishes before the
// scene is torn down.
void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::purge() {
    if (_runningScene) {
        // The exit hooks run while the director still refers to the scene, and this reference
        // outlasts whatever they change.
        RefPtr<Scene> s = _runningScene;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
    }
    _runningScene = nullptr;
    _nextScene = nullptr;
    _scenes.clear();
    _notificationNode = nullptr;
    stopAnimation();
}

int Director::addFrameListener(std::function<void()> fn) {
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    int id = _nextListener++;
    _frameListeners.push_back(Listener{id, std::move(fn)});
    return id;
}

void Director::removeFrameListener(int id) {
    // Erasing now would shift the entries under drawScene's index. The function is emptied
    // instead, and drawScene erases the entry after its loop.
    if (_dispatchingListeners) {
        for (auto& l : _frameListeners)
            if (l.id == id) l.fn = nullptr;
        _listenersRemoved = true;
        return;
    }
    _frameListeners.erase(std::remove_if(_frameListeners.begin(), _frameListeners.end(),
                                         [id](const Listener& l) { return l.id == id; }),
                          _frameListeners.end());
}

} // namespace engine
