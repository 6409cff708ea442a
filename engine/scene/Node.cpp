/*
 * Implements a tree of nodes with transforms, ordered children, actions and scheduled callbacks,
 * plus the colour cascade and the camera applied while drawing. Geometry setters store a value and
 * mark the cached matrices stale; the matrix is rebuilt when a transform is next asked for. Adding
 * or reordering a child likewise only flags the list, and visit sorts it before walking it. Enter
 * and exit hooks travel down the tree and resume or pause each node in its scheduler and action
 * manager, so work added to a node that is not running waits. Script events leave through one hook
 * shared by the whole process.
 */
#include "engine/scene/Node.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

// Shared by all parents and raised on each add and each reorder, so a larger number means a later
// arrival. It settles the order of siblings with equal z. Starting at 1 keeps it above the 0 a new
// node holds.
static unsigned int sGlobalOrderOfArrival = 1;
static NodeScriptEventHook sScriptEventHook = nullptr;
static void (*sHandlerReleaser)(int) = nullptr;

// Construction and init are separate so that init can report failure: a node that fails is deleted
// here and the caller gets null. The result is autoreleased, so a caller must add it to a parent
// or hold a reference to keep it.
Node* Node::create() {
    auto* n = new Node();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

Node::Node() {
    Director* d = Director::getInstance();
    _scheduler = d->getScheduler();
    _actionManager = d->getActionManager();
}

Node::~Node() {
    unregisterScriptHandler();
    if (_updateScriptHandler) {
        releaseScriptHandler(_updateScriptHandler);
        _updateScriptHandler = 0;
    }
    if (_children) {
        // A child can outlive this node when something else holds a reference to it. Its parent
        // pointer is raw and must be cleared before this object is gone.
        for (auto& c : *_children) static_cast<Node*>(c.get())->_parent = nullptr;
    }
}

bool Node::init() { return true; }

std::string Node::description() const {
    char buf[64];
    // An int prints as at most 11 characters, so the text is at most 26 characters and fits the
    // buffer.
    snprintf(buf, sizeof buf, "<Node | Tag = %d>", _tag);
    return buf;
}

void Node::setZOrder(int z) {
    _setZOrder(z);
    // reorderChild hands out a new arrival number, so setting the same z again still moves the
    // node after its siblings of equal z. Without a parent only the value is stored.
    if (_parent) _parent->reorderChild(this, z);
}

// Both flags are set together because the inverse is computed from the forward matrix.
void Node::markDirty() { _transformDirty = _inverseDirty = true; }

void Node::setScaleX(float s) { _scaleX = s; markDirty(); }
void Node::setScaleY(float s) { _scaleY = s; markDirty(); }
void Node::setScale(float s) { _scaleX = _scaleY = s; markDirty(); }
void Node::setRotation(float d) { _rotationX = _rotationY = d; markDirty(); }

void Node::setPosition(const Point& p) { _position = p; markDirty(); }
const Point& Node::getPosition() { return _position; }
void Node::setPositionX(float x) { _position.x = x; markDirty(); }
void Node::setPositionY(float y) { _position.y = y; markDirty(); }

void Node::updateAnchorInPoints() {
    // A content size of 200 by 100 with an anchor of (0.5, 0.5) gives (100, 50). This must run
    // whenever either input changes.
    _anchorPointInPoints = Point(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
}

void Node::setAnchorPoint(const Point& p) {
    // Returning early on an equal value keeps the cached matrices valid.
    if (p == _anchorPoint) return;
    _anchorPoint = p;
    updateAnchorInPoints();
    markDirty();
}

void Node::setContentSize(const Size& s) {
    if (s == _contentSize) return;
    _contentSize = s;
    updateAnchorInPoints();
    markDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markDirty();
}

// The result is in the parent's coordinates, not the world's. A 100 by 50 node with scale 2 and no
// rotation or skew yields a 200 by 100 rectangle.
Rect Node::boundingBox() {
    Rect r(0, 0, _contentSize.width, _contentSize.height);
    return rectApplyAffineTransform(r, nodeToParentTransform());
}

// ---------------------------------------------------------------- hierarchy

void Node::childrenAlloc() { _children = Array::createWithCapacity(4); }

// Creates the array on first request, so asking a leaf for its children allocates;
// getChildrenCount does not.
Array* Node::getChildren() {
    if (!_children) childrenAlloc();
    return _children.get();
}

void Node::addChild(Node* child) {
    if (!child) {
        ENGINE_ASSERT(false, "Argument must be non-nil");
        return;
    }
    addChild(child, child->_ZOrder, child->_tag);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child) {
        ENGINE_ASSERT(false, "Argument must be non-nil");
        return;
    }
    addChild(child, zOrder, child->_tag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        ENGINE_ASSERT(false, "Argument must be non-nil");
        return;
    }
    // A node has at most one parent, so it must be removed from the old one before it is added
    // elsewhere.
    if (child->_parent) {
        ENGINE_ASSERT(false, "child already added. It can't be added again");
        return;
    }
    if (child == this) {
        ENGINE_ASSERT(false, "a node cannot be its own child");
        return;
    }
    if (!_children) childrenAlloc();
    insertChild(child, zOrder);
    child->_tag = tag;
    child->setParent(this);
    child->setOrderOfArrival(sGlobalOrderOfArrival++);
    // Under a running parent the child enters at once, and it is already linked, so its hooks can
    // use getParent. Otherwise it enters later, when this node's onEnter walks the children.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Appends at the end whatever the z is and leaves the sorting to sortAllChildren, so adding many
// children in a row costs one sort.
void Node::insertChild(Node* child, int z) {
    _reorderChildDirty = true;
    _children->addObject(child);
    child->_setZOrder(z);
}

Node* Node::getChildByTag(int tag) {
    if (tag == kNodeTagInvalid) {
        ENGINE_ASSERT(false, "Invalid tag");
        return nullptr;
    }
    if (!_children) return nullptr;
    // Looks at direct children only and returns the first match in array order. Sorting can change
    // that order, so with duplicate tags the result may change too.
    for (auto& c : *_children) {
        auto* n = static_cast<Node*>(c.get());
        if (n->_tag == tag) return n;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || !_children) return;
    // A node that is not in this node's own array is ignored.
    if (_children->containsObject(child)) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (tag == kNodeTagInvalid) {
        ENGINE_ASSERT(false, "Invalid tag");
        return;
    }
    Node* child = getChildByTag(tag);
    if (!child) {
        log("removeChildByTag(tag = %d): child not found!", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (!_children || _children->count() == 0) return;
    // The array is emptied in place, so a walk that is going over it sees the
    // children gone at once; the copy keeps them alive while they are detached.
    std::vector<RefPtr<Ref>> old(_children->data());
    _children->removeAllObjects();
    for (auto& c : old) {
        auto* n = static_cast<Node*>(c.get());
        // Exit hooks come first, while the child's parent pointer still stands, then the cleanup,
        // then the unlinking. detachChild keeps the same order.
        if (_running) {
            n->onExitTransitionDidStart();
            n->onExit();
        }
        if (cleanup) n->cleanup();
        n->setParent(nullptr);
    }
}

void Node::detachChild(Node* child, bool doCleanup) {
    // The array may hold the last reference, and a hook may drop others, so this one keeps the
    // child alive until the function returns.
    RefPtr<Node> keep(child);
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(nullptr);
    _children->removeObject(child);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child) {
        ENGINE_ASSERT(false, "Child must be non-nil");
        return;
    }
    _reorderChildDirty = true;
    // The new number places the child last among equals. If A and B share z 0 with arrivals 1 and
    // 2, reordering A to 0 gives it 3, and A now draws after B.
    child->setOrderOfArrival(sGlobalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void Node::sortAllChildren() {
    // visit calls this each time it has children to walk, so an unchanged list must return
    // cheaply.
    if (!_reorderChildDirty || !_children) return;
    auto& v = _children->data();
    // Orders by z, then by arrival. Children given as (z 1, arrival 3), (z 0, arrival 7) and (z 0,
    // arrival 5) end up with arrivals 5, 7, 3.
    std::stable_sort(v.begin(), v.end(), [](const RefPtr<Ref>& a, const RefPtr<Ref>& b) {
        auto* na = static_cast<Node*>(a.get());
        auto* nb = static_cast<Node*>(b.get());
        if (na->_ZOrder != nb->_ZOrder) return na->_ZOrder < nb->_ZOrder;
        return na->_orderOfArrival < nb->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// ---------------------------------------------------------------- lifecycle

namespace {
template <class F>
void forEachChild(Array* children, F f) {
    if (!children || children->count() == 0) return;
    // A hook may add or remove children; walk a snapshot that keeps them alive.
    std::vector<RefPtr<Ref>> snapshot = children->data();
    for (auto& c : snapshot) f(static_cast<Node*>(c.get()));
}
} // namespace

// Works from the leaves up: children enter before this node is resumed and marked running. The
// enter event goes last, so a script handler sees isRunning return true. An override has to call
// this version, or the subtree stays paused.
void Node::onEnter() {
    forEachChild(_children.get(), [](Node* n) { n->onEnter(); });
    resumeSchedulerAndActions();
    _running = true;
    sendScriptEvent("enter");
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(_children.get(), [](Node* n) { n->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild(_children.get(), [](Node* n) { n->onExitTransitionDidStart(); });
}

// Runs the other way round from onEnter: this node is paused and marked as not running before its
// event is sent, and the children follow.
void Node::onExit() {
    pauseSchedulerAndActions();
    _running = false;
    sendScriptEvent("exit");
    forEachChild(_children.get(), [](Node* n) { n->onExit(); });
}

// Drops the actions and scheduled callbacks of the whole subtree. The script handler stays
// registered, so the node can still receive events if it is added again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    sendScriptEvent("cleanup");
    forEachChild(_children.get(), [](Node* n) { n->cleanup(); });
}

// ---------------------------------------------------------------- drawing

void Node::setGrid(GridBase* g) { _grid = g; }

Camera* Node::getCamera() {
    if (!_camera) _camera = autoreleased(new Camera());
    return _camera.get();
}

void Node::setShaderProgram(ShaderProgram* program) { _shaderProgram = program; }

void Node::visit() {
    // Returning here skips the children as well, so hiding a node hides its subtree.
    if (!_visible) return;
    matrix::push();
    // Read once so that beforeDraw and afterDraw stay paired even if the grid changes state while
    // the children draw.
    bool gridActive = _grid && _grid->isActive();
    if (gridActive) _grid->beforeDraw();
    transform();
    Node* self = this;
    // Drawing may lead to this node being removed from its parent. This reference keeps the object
    // alive until the function ends.
    RefPtr<Node> keep(self);
    if (_children && _children->count() > 0) {
        sortAllChildren();
        // Held so a child's visit that clears this node's children cannot free
        // the array under the walk; the size is read again at each step.
        RefPtr<Array> children(_children);
        auto& v = children->data();
        size_t i = 0;
        for (; i < v.size(); ++i) {
            auto* n = static_cast<Node*>(v[i].get());
            // The list is sorted, so the first z that is not negative ends the part drawn beneath
            // the node. With z values -2, 0 and 3 the order is -2, the node itself, 0, 3.
            if (n->_ZOrder >= 0) break;
            n->visit();
        }
        draw();
        for (; i < v.size(); ++i) static_cast<Node*>(v[i].get())->visit();
    } else {
        draw();
    }
    if (gridActive) _grid->afterDraw(this);
    // Balances the push above, so the next sibling starts from the parent's matrix again.
    matrix::pop();
}

// Recurses to the root before multiplying, so matrices are applied from the root downward. This
// node's own matrix is left out; the caller adds it with transform.
void Node::transformAncestors() {
    if (_parent) {
        _parent->transformAncestors();
        _parent->transform();
    }
}

void Node::transform() {
    matrix::multiply(Mat4::fromAffine(nodeToParentTransform(), _vertexZ));
    // The camera is left out here while a grid is active.
    if (_camera && !(_grid && _grid->isActive())) {
        bool translate = _anchorPointInPoints.x != 0 || _anchorPointInPoints.y != 0;
        // Moving to the anchor and back makes the look-at pivot on the anchor point instead of the
        // node's origin.
        if (translate) matrix::translate(_anchorPointInPoints.x, _anchorPointInPoints.y, 0);
        _camera->locate();
        if (translate) matrix::translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0);
    }
}

// ---------------------------------------------------------------- transforms

AffineTransform Node::nodeToParentTransform() {
    if (_transformDirty) {
        float x = _position.x, y = _position.y;
        // Adding the anchor offset cancels the subtraction below for an unscaled, unrotated node,
        // so the position then places its origin. Scaling and rotation still pivot on the anchor.
        if (_ignoreAnchorPointForPosition) {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }
        // Positive rotation turns clockwise.
        float cx = 1, sx = 0, cy = 1, sy = 0;
        if (_rotationX != 0 || _rotationY != 0) {
            float radX = -degreesToRadians(_rotationX);
            float radY = -degreesToRadians(_rotationY);
            // The x angle feeds the second column of the matrix and the y angle the first. Equal
            // angles give a plain rotation; different ones shear the node.
            cx = std::cos(radX); sx = std::sin(radX);
            cy = std::cos(radY); sy = std::sin(radY);
        }
        bool skew = _skewX != 0 || _skewY != 0;
        const Point& ap = _anchorPointInPoints;
        if (!skew && (ap.x != 0 || ap.y != 0)) {
            // Shifts the origin so that the anchor lands on the position. With position (10, 20),
            // anchor (5, 5) in points, scale 2 and no rotation, the origin moves to (0, 10), and 2
            // * 5 + 0 = 10 and 2 * 5 + 10 = 20 bring the anchor back to (10, 20).
            x += cy * -ap.x * _scaleX + -sx * -ap.y * _scaleY;
            y += sy * -ap.x * _scaleX + cx * -ap.y * _scaleY;
        }
        _transform = AffineTransform::make(cy * _scaleX, sy * _scaleX, -sx * _scaleY, cx * _scaleY, x, y);
        // The anchor shortcut above does not include the skew, so here the skew is combined first
        // and the anchor offset is applied afterwards, in node space.
        if (skew) {
            AffineTransform skewT = AffineTransform::make(1, std::tan(degreesToRadians(_skewY)),
                                                          std::tan(degreesToRadians(_skewX)), 1, 0, 0);
            _transform = affineTransformConcat(skewT, _transform);
            if (ap.x != 0 || ap.y != 0) _transform = affineTransformTranslate(_transform, -ap.x, -ap.y);
        }
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::parentToNodeTransform() {
    if (_inverseDirty) {
        // nodeToParentTransform clears only its own flag, which is why the inverse needs a
        // separate one.
        _inverse = affineTransformInvert(nodeToParentTransform());
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::nodeToWorldTransform() {
    AffineTransform t = nodeToParentTransform();
    // Applies the node's matrix first and then each ancestor's up to the root. The result is not
    // cached, since a moved ancestor marks only itself stale.
    for (Node* p = _parent; p; p = p->_parent) t = affineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

// Walks to the root and inverts on each call, so code converting many points does better to fetch
// the matrix once.
AffineTransform Node::worldToNodeTransform() { return affineTransformInvert(nodeToWorldTransform()); }

Point Node::convertToNodeSpace(const Point& w) { return pointApplyAffineTransform(w, worldToNodeTransform()); }
Point Node::convertToWorldSpace(const Point& n) { return pointApplyAffineTransform(n, nodeToWorldTransform()); }
// The AR forms measure from the anchor point. With the anchor at (100, 50) in points, a location
// at (120, 60) in node space comes out as (20, 10).
Point Node::convertToNodeSpaceAR(const Point& w) { return convertToNodeSpace(w) - _anchorPointInPoints; }
Point Node::convertToWorldSpaceAR(const Point& n) { return convertToWorldSpace(n + _anchorPointInPoints); }
Point Node::convertTouchToNodeSpace(Touch* t) { return t ? convertToNodeSpace(t->getLocation()) : Point(); }
Point Node::convertTouchToNodeSpaceAR(Touch* t) { return t ? convertToNodeSpaceAR(t->getLocation()) : Point(); }

// ---------------------------------------------------------------- actions

void Node::setActionManager(ActionManager* am) {
    if (am == _actionManager.get()) return;
    // Must come before the swap: stopAllActions works on the current manager, and afterwards the
    // old manager's actions could no longer be reached through this node.
    stopAllActions();
    _actionManager = am;
}

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_ASSERT(false, "Argument must be non-nil");
        return nullptr;
    }
    // An action given to a node that is not running is added paused; onEnter resumes it.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) {
    if (tag == kActionTagInvalid) {
        ENGINE_ASSERT(false, "Invalid tag");
        return;
    }
    _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    if (tag == kActionTagInvalid) {
        ENGINE_ASSERT(false, "Invalid tag");
        return nullptr;
    }
    return _actionManager->getActionByTag(tag, this);
}

unsigned int Node::numberOfRunningActions() { return _actionManager->numberOfRunningActionsInTarget(this); }

// ---------------------------------------------------------------- scheduling

void Node::setScheduler(Scheduler* s) {
    if (s == _scheduler.get()) return;
    // As with the action manager, callbacks have to be removed from the old scheduler while the
    // node still points to it.
    unscheduleAllSelectors();
    _scheduler = s;
}

bool Node::isScheduled(SEL_SCHEDULE selector) { return _scheduler->isScheduled(this, selector); }

void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdateForTarget(this, priority, !_running); }

// Also gives up the script handler for updates, so a script has to set one again before it
// schedules updates anew.
void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdateForTarget(this);
    if (_updateScriptHandler) {
        releaseScriptHandler(_updateScriptHandler);
        _updateScriptHandler = 0;
    }
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (!selector || interval < 0) {
        ENGINE_ASSERT(false, "Argument must be non-nil and the interval not negative");
        return;
    }
    // The last argument adds the callback paused while the node is not running, to be resumed by
    // onEnter.
    _scheduler->scheduleSelector(selector, this, interval, repeat, delay, !_running);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (selector) _scheduler->unscheduleSelector(selector, this);
}

void Node::unscheduleAllSelectors() { _scheduler->unscheduleAllForTarget(this); }

void Node::resumeSchedulerAndActions() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
}

void Node::pauseSchedulerAndActions() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
}

// ---------------------------------------------------------------- script

void Node::registerScriptHandler(int handler) {
    // Releasing the earlier handler first means the node holds at most one.
    unregisterScriptHandler();
    _scriptHandler = handler;
}

void Node::unregisterScriptHandler() {
    if (_scriptHandler) {
        releaseScriptHandler(_scriptHandler);
        _scriptHandler = 0;
    }
}

void Node::sendScriptEvent(const char* event) {
    if (_scriptHandler && sScriptEventHook) sScriptEventHook(this, _scriptHandler, event);
}

void Node::setScriptEventHook(NodeScriptEventHook hook) { sScriptEventHook = hook; }
void Node::setScriptHandlerReleaser(void (*releaser)(int)) { sHandlerReleaser = releaser; }
void Node::releaseScriptHandler(int handler) {
    // Zero stands for no handler. Until a releaser is installed, nothing is called.
    if (handler && sHandlerReleaser) sHandlerReleaser(handler);
}

// ---------------------------------------------------------------- RGBA

namespace colorRules {

// Gives null for a node that does not implement the protocol, so callers can skip it.
static RGBAProtocol* asRGBA(Node* n) { return dynamic_cast<RGBAProtocol*>(n); }

// Stores the value as both real and displayed colour, then with cascade on recomputes the
// displayed one against the parent. A parent that does not cascade counts as white, which leaves
// the value unchanged. With cascade on, self must implement RGBAProtocol.
void setColor(Node* self, Color3B& color, Color3B& displayed, bool cascade, const Color3B& value) {
    color = displayed = value;
    if (cascade) {
        Color3B parentColor = ccWHITE;
        RGBAProtocol* p = self->getParent() ? asRGBA(self->getParent()) : nullptr;
        if (p && p->isCascadeColorEnabled()) parentColor = p->getDisplayedColor();
        asRGBA(self)->updateDisplayedColor(parentColor);
    }
}

void updateDisplayedColor(Node* self, const Color3B& color, Color3B& displayed, bool cascade, const Color3B& parent) {
    // Multiplies channel by channel and cuts off the fraction: 200 under a parent of 128 gives
    // 100.39, stored as 100. The real colour is left alone, so repeated updates do not add up
    // rounding losses.
    displayed.r = uint8_t(color.r * parent.r / 255.0);
    displayed.g = uint8_t(color.g * parent.g / 255.0);
    displayed.b = uint8_t(color.b * parent.b / 255.0);
    if (cascade && self->getChildrenCount() > 0) {
        Color3B d = displayed;
        // Children without the protocol are skipped, and the cascade does not reach what lies
        // beneath them.
        for (auto& c : *self->getChildren())
            if (auto* p = asRGBA(static_cast<Node*>(c.get()))) p->updateDisplayedColor(d);
    }
}

void setOpacity(Node* self, uint8_t& opacity, uint8_t& displayed, bool cascade, uint8_t value) {
    opacity = displayed = value;
    if (cascade) {
        uint8_t parentOpacity = 255;
        RGBAProtocol* p = self->getParent() ? asRGBA(self->getParent()) : nullptr;
        if (p && p->isCascadeOpacityEnabled()) parentOpacity = p->getDisplayedOpacity();
        asRGBA(self)->updateDisplayedOpacity(parentOpacity);
    }
}

void updateDisplayedOpacity(Node* self, uint8_t opacity, uint8_t& displayed, bool cascade, uint8_t parent) {
    // The product is computed beyond 8 bits, so 255 * 255 does not overflow. Opacity 128 under a
    // parent of 128 gives 64.25, stored as 64.
    displayed = uint8_t(opacity * parent / 255.0);
    if (cascade && self->getChildrenCount() > 0) {
        uint8_t d = displayed;
        for (auto& c : *self->getChildren())
            if (auto* p = asRGBA(static_cast<Node*>(c.get()))) p->updateDisplayedOpacity(d);
    }
}

} // namespace colorRules

NodeRGBA* NodeRGBA::create() {
    auto* n = new NodeRGBA();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

// Resets colour, opacity and both cascade flags, so values set before init are lost.
bool NodeRGBA::init() {
    if (!Node::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

void NodeRGBA::setColor(const Color3B& c) {
    colorRules::setColor(this, _realColor, _displayedColor, _cascadeColorEnabled, c);
}
void NodeRGBA::updateDisplayedColor(const Color3B& p) {
    colorRules::updateDisplayedColor(this, _realColor, _displayedColor, _cascadeColorEnabled, p);
}
void NodeRGBA::setOpacity(uint8_t o) {
    colorRules::setOpacity(this, _realOpacity, _displayedOpacity, _cascadeOpacityEnabled, o);
}
void NodeRGBA::updateDisplayedOpacity(uint8_t p) {
    colorRules::updateDisplayedOpacity(this, _realOpacity, _displayedOpacity, _cascadeOpacityEnabled, p);
}

// ---------------------------------------------------------------- camera

Camera::Camera() { restore(); }

// The eye sits a tiny distance from the centre because a look-at needs two distinct points. The
// matrix is set to identity directly, so locate has no effect on the drawing until a setter marks
// it dirty.
void Camera::restore() {
    _eye[0] = _eye[1] = 0; _eye[2] = FLT_EPSILON;
    _center[0] = _center[1] = _center[2] = 0;
    _up[0] = 0; _up[1] = 1; _up[2] = 0;
    _lookAt.setIdentity();
    _dirty = false;
}

void Camera::locate() {
    // Rebuilds the matrix once after any number of setter calls.
    if (_dirty) {
        _lookAt = Mat4::lookAt(_eye[0], _eye[1], _eye[2], _center[0], _center[1], _center[2], _up[0], _up[1], _up[2]);
        _dirty = false;
    }
    matrix::multiply(_lookAt);
}

void Camera::setEyeXYZ(float x, float y, float z) { _eye[0] = x; _eye[1] = y; _eye[2] = z; _dirty = true; }
void Camera::setCenterXYZ(float x, float y, float z) { _center[0] = x; _center[1] = y; _center[2] = z; _dirty = true; }
void Camera::setUpXYZ(float x, float y, float z) { _up[0] = x; _up[1] = y; _up[2] = z; _dirty = true; }
void Camera::getEyeXYZ(float* x, float* y, float* z) const { *x = _eye[0]; *y = _eye[1]; *z = _eye[2]; }
void Camera::getCenterXYZ(float* x, float* y, float* z) const { *x = _center[0]; *y = _center[1]; *z = _center[2]; }
void Camera::getUpXYZ(float* x, float* y, float* z) const { *x = _up[0]; *y = _up[1]; *z = _up[2]; }
// The same z that restore gives the eye.
float Camera::getZEye() { return FLT_EPSILON; }

} // namespace engine
