/*
 * Declares the scene-graph node, the colour and opacity protocol with a ready-made node that
 * follows it, and the camera and grid hooks that act while a node draws. A parent owns its
 * children through a counted array, while a child points back with a raw pointer that the parent
 * clears on removal. Setters and hierarchy calls leave dirty flags behind, and visit or the
 * transform getters do the delayed work. Short overloads of addChild, removeChild and setPosition
 * forward to a fuller virtual one, so overriding that one catches the short forms too.
 */
#pragma once
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include <functional>
#include <string>

namespace engine {

class Action;
class ActionManager;
class Camera;
class GridBase;
class Scheduler;
class ShaderProgram;
class Touch;
class Node;

// The tag a node holds until one is set. Lookup and removal by tag refuse it, since it would match
// untagged nodes.
constexpr int kNodeTagInvalid = -1;
// Repeat count passed by the schedule overloads that take none; scheduleOnce passes 0 instead.
constexpr unsigned int kRepeatForever = 0xfffffffe;

using SEL_SCHEDULE = void (Ref::*)(float);
// Takes Class::method. The cast turns a subclass member pointer into a Ref one and fails to
// compile if the signature differs. The callback must only be invoked on an object that really is
// of that class.
#define schedule_selector(SEL) (static_cast<::engine::SEL_SCHEDULE>(&SEL))

// Sends a node event ("enter", "exit", "cleanup", ...) to the node's script
// handler; the script host installs it.
using NodeScriptEventHook = void (*)(Node* node, int handler, const char* event);

// Scene-graph node: transform, children in z-order, lifecycle hooks, actions and
// scheduled callbacks.
class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();
    virtual std::string description() const;

    // --- ordering
    virtual void setZOrder(int z);
    // Stores the value without telling the parent. insertChild and reorderChild rely on this:
    // calling setZOrder there would lead back into reorderChild without end.
    void _setZOrder(int z) { _ZOrder = z; }
    int getZOrder() const { return _ZOrder; }
    // Needs no markDirty, because the cached affine matrix does not contain this value; transform
    // reads it afresh each time.
    virtual void setVertexZ(float z) { _vertexZ = z; }
    float getVertexZ() const { return _vertexZ; }
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }
    void setOrderOfArrival(unsigned int o) { _orderOfArrival = o; }

    // --- geometry
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Writes both fields itself instead of calling setScaleX and setScaleY, so a subclass that
    // overrides those two must override this as well.
    virtual void setScale(float s);
    // Goes through the two virtual setters, so their overrides take effect.
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Reports the x scale alone, which describes the node only while both scales are equal.
    float getScale() const { return _scaleX; }
    virtual void setPosition(const Point& p);
    virtual const Point& getPosition();
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    // Both pointers are written without a check and must not be null. The values come from the
    // virtual getter, so a subclass can change what is reported.
    void getPosition(float* x, float* y) { const Point& p = getPosition(); *x = p.x; *y = p.y; }
    // The engine position alone, whatever a subclass makes of setPosition/getPosition.
    void setPositionX(float x);
    void setPositionY(float y);
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    const Point& getEnginePosition() const { return _position; }
    virtual void setSkewX(float s) { _skewX = s; markDirty(); }
    virtual void setSkewY(float s) { _skewY = s; markDirty(); }
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }
    virtual void setAnchorPoint(const Point& p);
    const Point& getAnchorPoint() const { return _anchorPoint; }
    const Point& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& s);
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setRotation(float degrees);
    // Reports the x angle alone, which stands for the whole rotation only while both angles are
    // equal.
    float getRotation() const { return _rotationX; }
    virtual void setRotationX(float degrees) { _rotationX = degrees; markDirty(); }
    virtual void setRotationY(float degrees) { _rotationY = degrees; markDirty(); }
    float getRotationX() const { return _rotationX; }
    float getRotationY() const { return _rotationY; }
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    // Affects drawing only: a hidden node keeps its running state, actions and scheduled
    // callbacks.
    virtual void setVisible(bool v) { _visible = v; }
    bool isVisible() const { return _visible; }
    Rect boundingBox();

    // --- identity and user slots
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    // Kept as a bare pointer that the node does not free. setUserObject is the counted
    // alternative.
    void setUserData(void* d) { _userData = d; }
    void* getUserData() const { return _userData; }
    void setUserObject(Ref* o) { _userObject = o; }
    Ref* getUserObject() const { return _userObject.get(); }

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag);
    Array* getChildren();
    // Reads the count without creating the array, which makes it the cheap test before
    // getChildren.
    unsigned int getChildrenCount() const { return _children ? _children->count() : 0; }
    Node* getParent() const { return _parent; }
    // Changes the back pointer only. addChild and the removal methods pair it with the matching
    // change to the parent's array, and calling it alone leaves the two out of step.
    virtual void setParent(Node* parent) { _parent = parent; }
    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child) { removeChild(child, true); }
    virtual void removeChild(Node* child, bool cleanup);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    virtual void sortAllChildren();

    // --- lifecycle
    bool isRunning() const { return _running; }
    // The base versions of these hooks carry the call on to the children, so an override that
    // leaves out the base call cuts off the subtree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();

    // --- drawing
    virtual void draw() {}
    virtual void visit();
    void transform();
    void transformAncestors();
    GridBase* getGrid() const { return _grid.get(); }
    void setGrid(GridBase* g);
    // Creates the camera on first use. Call hasCamera to test for one without creating it.
    Camera* getCamera();
    bool hasCamera() const { return _camera != nullptr; }
    ShaderProgram* getShaderProgram() const { return _shaderProgram.get(); }
    virtual void setShaderProgram(ShaderProgram* program);

    // --- transforms
    virtual AffineTransform nodeToParentTransform();
    virtual AffineTransform parentToNodeTransform();
    AffineTransform nodeToWorldTransform();
    AffineTransform worldToNodeTransform();
    Point convertToNodeSpace(const Point& world);
    Point convertToWorldSpace(const Point& node);
    // Like convertToNodeSpace, but measured from the anchor point instead of the node's origin.
    Point convertToNodeSpaceAR(const Point& world);
    Point convertToWorldSpaceAR(const Point& node);
    Point convertTouchToNodeSpace(Touch* touch);
    Point convertTouchToNodeSpaceAR(Touch* touch);
    // Marks the cached transforms stale; subclasses that keep quads hook in here.
    virtual void markDirty();

    // --- actions
    void setActionManager(ActionManager* am);
    ActionManager* getActionManager() const { return _actionManager.get(); }
    // Hands back the action it was given, or null for a null argument, so the caller can keep it
    // for stopAction.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    // --- scheduling
    void setScheduler(Scheduler* s);
    Scheduler* getScheduler() const { return _scheduler.get(); }
    bool isScheduled(SEL_SCHEDULE selector);
    // Schedules with priority 0, paused while the node is not running.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector) { schedule(selector, 0, kRepeatForever, 0); }
    void schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0); }
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    // Repeat 0 and interval 0, so only the delay matters.
    void scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0, 0, delay); }
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();
    virtual void update(float dt) { (void)dt; }

    // --- script handler (an integer reference owned by the script host)
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return _scriptHandler; }
    int getUpdateScriptHandler() const { return _updateScriptHandler; }
    // Only stores the number. unscheduleUpdate or the destructor releases it later, after which
    // the caller must not use it.
    void setUpdateScriptHandler(int h) { _updateScriptHandler = h; }
    void sendScriptEvent(const char* event);
    // Static, so one hook serves all nodes; a second call replaces the first.
    static void setScriptEventHook(NodeScriptEventHook hook);
    // Releases a script handler reference; installed by the script host.
    static void setScriptHandlerReleaser(void (*releaser)(int handler));
    static void releaseScriptHandler(int handler);

protected:
    void childrenAlloc();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool doCleanup);
    void updateAnchorInPoints();

    // In degrees, clockwise when positive. The two differ only when the node is to be sheared by
    // its rotation.
    float _rotationX = 0, _rotationY = 0;
    float _scaleX = 1, _scaleY = 1;
    float _vertexZ = 0;
    Point _position;
    float _skewX = 0, _skewY = 0;
    // _anchorPoint is a fraction of the content size; _anchorPointInPoints is derived from it by
    // updateAnchorInPoints and must not be set by itself.
    Point _anchorPointInPoints, _anchorPoint;
    Size _contentSize;
    AffineTransform _transform, _inverse;
    // A matrix above may be used only while its flag is false. Both start true, so the first
    // request builds them.
    bool _transformDirty = true, _inverseDirty = true;
    RefPtr<Camera> _camera;
    RefPtr<GridBase> _grid;
    int _ZOrder = 0;
    // Null until the first child is added or getChildren is called, so code using it directly has
    // to test it.
    RefPtr<Array> _children;
    Node* _parent = nullptr; // parents own children, not the reverse
    int _tag = kNodeTagInvalid;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;
    RefPtr<ShaderProgram> _shaderProgram;
    // Compared only between siblings with equal z.
    unsigned int _orderOfArrival = 0;
    RefPtr<Scheduler> _scheduler;
    RefPtr<ActionManager> _actionManager;
    // True between onEnter and onExit. It decides whether an added child enters at once and
    // whether new actions and callbacks start paused.
    bool _running = false;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    // Set when a child is added or reordered, cleared by sortAllChildren. While it is true the
    // array may be out of drawing order.
    bool _reorderChildDirty = false;
    int _scriptHandler = 0;
    int _updateScriptHandler = 0;
};

// Nodes that draw with a colour and an opacity, cascading them to children.
class RGBAProtocol {
public:
    virtual ~RGBAProtocol() = default;
    virtual void setColor(const Color3B& color) = 0;
    virtual const Color3B& getColor() = 0;
    // The displayed value is what remains after the ancestors' share is multiplied in; getColor
    // returns the value that was set.
    virtual const Color3B& getDisplayedColor() = 0;
    virtual uint8_t getDisplayedOpacity() = 0;
    virtual uint8_t getOpacity() = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    // Called by a cascading parent with its own displayed colour. An implementation recomputes its
    // displayed value and passes that on to its children if it cascades.
    virtual void updateDisplayedColor(const Color3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual void updateDisplayedOpacity(uint8_t parentOpacity) = 0;
};

// The colour/opacity rules every RGBA node follows; used by the node kinds below
// and by framework roots that implement the protocol themselves.
namespace colorRules {
// color and displayed refer to the caller's own fields and are written in place, so both must
// belong to self.
void setColor(Node* self, Color3B& color, Color3B& displayed, bool cascade, const Color3B& value);
void updateDisplayedColor(Node* self, const Color3B& color, Color3B& displayed, bool cascade, const Color3B& parent);
void setOpacity(Node* self, uint8_t& opacity, uint8_t& displayed, bool cascade, uint8_t value);
void updateDisplayedOpacity(Node* self, uint8_t opacity, uint8_t& displayed, bool cascade, uint8_t parent);
} // namespace colorRules

// Node is the first base and the protocol a second one, so getting from a Node pointer to the
// protocol takes a dynamic_cast, as colorRules does.
class NodeRGBA : public Node, public RGBAProtocol {
public:
    static NodeRGBA* create();
    bool init() override;

    void setColor(const Color3B& color) override;
    const Color3B& getColor() override { return _realColor; }
    const Color3B& getDisplayedColor() override { return _displayedColor; }
    uint8_t getDisplayedOpacity() override { return _displayedOpacity; }
    uint8_t getOpacity() override { return _realOpacity; }
    void setOpacity(uint8_t opacity) override;
    // This node kind ignores the setting, and the getter reports false whatever was passed.
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    // Stores the flag only; displayed colours follow at the next setColor or updateDisplayedColor.
    void setCascadeColorEnabled(bool e) override { _cascadeColorEnabled = e; }
    void updateDisplayedColor(const Color3B& parentColor) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool e) override { _cascadeOpacityEnabled = e; }
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    // The real value is what the caller set, and the displayed one is derived from it. Keeping
    // both lets a parent's fade be undone without loss.
    uint8_t _displayedOpacity = 255, _realOpacity = 255;
    Color3B _displayedColor{255, 255, 255}, _realColor{255, 255, 255};
    bool _cascadeColorEnabled = false, _cascadeOpacityEnabled = false;
};

// The eye of a node: a look-at applied around the node's anchor while it draws.
class Camera : public Ref {
public:
    Camera();
    void restore();
    void locate();
    void setEyeXYZ(float x, float y, float z);
    void setCenterXYZ(float x, float y, float z);
    void setUpXYZ(float x, float y, float z);
    // All three pointers are written without a check and must not be null.
    void getEyeXYZ(float* x, float* y, float* z) const;
    void getCenterXYZ(float* x, float* y, float* z) const;
    void getUpXYZ(float* x, float* y, float* z) const;
    bool isDirty() const { return _dirty; }
    static float getZEye();

private:
    // These arrays have no initial values of their own; the constructor fills them through
    // restore.
    float _eye[3], _center[3], _up[3];
    // Set by the three setters and cleared when locate rebuilds the matrix or restore resets it.
    bool _dirty = false;
    Mat4 _lookAt;
};

// Effects that render a node into a grid of tiles hook in around its drawing.
class GridBase : public Ref {
public:
    // visit asks once per pass, and transform asks again to decide whether to apply the camera.
    virtual bool isActive() const = 0;
    // Called after the matrix push but before the node's own transform is applied.
    virtual void beforeDraw() = 0;
    // Called once the node and its children have drawn, while the node's matrix is still on the
    // stack.
    virtual void afterDraw(Node* target) = 0;
};

} // namespace engine
