#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <functional>
#include <vector>

namespace engine {

class Accelerometer;
class ActionManager;
class GLView;
class KeypadDispatcher;
class NotificationCenter;
class TouchDispatcher;
class Node;
class Scene;
class Scheduler;

enum class Projection { k2D = 0, k3D = 1, kCustom = 3 };

// Runs the scenes: one main-loop step per frame (scheduler, actions, visit and
// draw, autorelease drain), the scene stack, projection and statistics.
class Director : public Ref {
public:
    static Director* getInstance();
    static Director* sharedDirector() { return getInstance(); }

    // --- view
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    Size getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float f);
    // The view changed its frame or design size.
    void reshapeProjection();
    // View points (origin top left) to GL points (origin bottom left) and back.
    Point convertToGL(const Point& p) const;
    Point convertToUI(const Point& p) const;

    // --- scenes
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene() { popToSceneStackLevel(1); }
    void popToSceneStackLevel(int level);
    Scene* getRunningScene() const { return _runningScene.get(); }
    Scene* getNextScene() const { return _nextScene.get(); }
    unsigned int getSceneStackSize() const { return unsigned(_scenes.size()); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const;

    // --- loop
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !_invalid; }
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // One frame: draw if animating, then drain the autorelease pool.
    void mainLoop();
    void drawScene();
    // Asks the loop to end; the host sees it through isEnding().
    void end();
    bool isEnding() const { return _purgeDirectorInNextLoop; }
    // Stops the scenes and drops the stack (the end of a run, or tests).
    void purge();

    // --- time
    float getDeltaTime() const { return _deltaTime; }
    // A fixed step per frame (deterministic runs); 0 goes back to the clock.
    void setFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    float getFixedDeltaTime() const { return _fixedDeltaTime; }
    // Steps over 0.1 s become 1/60 s when set.
    void setIgnoreBigTimeDelta(bool ignore) { _ignoreBigTimeDelta = ignore; }
    bool isIgnoreBigTimeDelta() const { return _ignoreBigTimeDelta; }
    void setNextDeltaTimeZero(bool z) { _nextDeltaTimeZero = z; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // Filters a raw frame step through the big-step rule.
    float filterDeltaTime(float dt) const;

    // --- projection and drawing state
    void setProjection(Projection p);
    Projection getProjection() const { return _projection; }
    void setViewport();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    float getZEye() const;
    void setClearColor(float r, float g, float b, float a);

    // --- statistics
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    float getFrameRate() const { return _frameRate; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    unsigned int getLastDrawCalls() const;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    void setScheduler(Scheduler* s);
    ActionManager* getActionManager() const { return _actionManager.get(); }
    void setActionManager(ActionManager* a);

    // --- input and notifications
    TouchDispatcher* getTouchDispatcher() const { return _touchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return _keypadDispatcher.get(); }
    Accelerometer* getAccelerometer() const { return _accelerometer.get(); }
    NotificationCenter* getNotificationCenter() const;

    // Subsystems hook in here instead of the director knowing them (touch
    // dispatch, HTTP responses, ...). Called once per frame after drawing.
    int addFrameListener(std::function<void()> fn);
    void removeFrameListener(int id);

private:
    Director();
    void setNextScene();
    void calculateDeltaTime();
    void showStats();

    GLView* _view = nullptr; // owned by the host
    Size _winSizeInPoints;
    // The window's size in view pixels the last time the view was taken in.
    Size _viewPixels;
    void windowSizeTaken();
    float _contentScaleFactor = 1.0f;
    RefPtr<Scheduler> _scheduler;
    RefPtr<ActionManager> _actionManager;
    RefPtr<TouchDispatcher> _touchDispatcher;
    RefPtr<KeypadDispatcher> _keypadDispatcher;
    RefPtr<Accelerometer> _accelerometer;
    RefPtr<Scene> _runningScene, _nextScene;
    std::vector<RefPtr<Scene>> _scenes;
    RefPtr<Node> _notificationNode;
    bool _sendCleanupToScene = false;
    double _animationInterval = 1.0 / 60;
    double _oldAnimationInterval = 1.0 / 60;
    bool _invalid = true;
    bool _paused = false;
    bool _purgeDirectorInNextLoop = false;
    float _deltaTime = 0;
    float _fixedDeltaTime = 0;
    bool _ignoreBigTimeDelta = false;
    bool _nextDeltaTimeZero = false;
    double _lastUpdate = -1;
    unsigned int _totalFrames = 0;
    Projection _projection = Projection::k3D;
    bool _displayStats = false;
    float _frameRate = 0, _secondsPerFrame = 0, _accumDt = 0;
    unsigned int _framesInWindow = 0;
    float _clear[4] = {0, 0, 0, 1};
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> _frameListeners;
    int _nextListener = 1;
    bool _dispatchingListeners = false, _listenersRemoved = false;
};

} // namespace engine
