/*
 * Plays child frames in a loop by showing one and hiding the others. The frames are kept both as
 * children and in a separate array that sets their order, so adding and removing must keep the two
 * in step. Updates add scaled time to a balance that is negative while the current frame still has
 * time to run; once it rises above zero the next frames are entered and paid for. Frame changes go
 * through setCurrentIndex, which tells the listener.
 */
#include "Extends/node/animate/AnimateNode.h"
#include "Extends/node/animate/AnimateFrameNode.h"
#include "engine/base/Log.h"

#include <cmath>

using namespace engine;

namespace elf {

AnimateNode* AnimateNode::create() {
    auto* node = new AnimateNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

AnimateNode::AnimateNode() : _frames(autoreleased(new Array())), _listener(IndexListener::create()) {}

AnimateNode::~AnimateNode() = default;

float AnimateNode::getLoopTime() {
    float sum = 0;
    // The casts here and below rely on the array holding nothing but AnimateFrameNodes.
    for (auto& f : *_frames) sum += static_cast<AnimateFrameNode*>(f.get())->getFrameTime();
    return sum;
}

void AnimateNode::reset() {
    _currentIndex = -1;
    _timeLeft = 0;
}

// Shows frame 0 at once, then forgets the index, so that the next update enters frame 0 again with
// its full time and the listener hears index 0 twice.
void AnimateNode::start() {
    setCurrentIndex(0);
    reset();
}

// Uses the base setVisible and sets the flag itself. Showing the node again later clears the flag
// and restarts from frame 0.
void AnimateNode::stop() {
    ElfNode::setVisible(false);
    _stopped = true;
}

// An index outside the list hides all frames, yet is stored and reported like the rest.
void AnimateNode::setCurrentIndex(int index) {
    RefPtr<AnimateNode> keep(this);
    const int n = int(_frames->count());
    for (int i = 0; i < n; ++i) static_cast<Node*>(_frames->objectAtIndex(unsigned(i)))->setVisible(i == index);
    _currentIndex = index;
    // The listener may release this node or its own object during the call, so both are held until
    // it returns.
    RefPtr<IndexListener> listener = _listener;
    listener->trigger(index);
}

AnimateFrameNode* AnimateNode::getCurrentAnimateFrameNode() {
    if (_currentIndex < 0 || _currentIndex >= int(_frames->count())) return nullptr;
    return static_cast<AnimateFrameNode*>(_frames->objectAtIndex(unsigned(_currentIndex)));
}

void AnimateNode::addAnimateFrame(AnimateFrameNode* frame, int zOrder, int tag) {
    if (!frame) return;
    if (_frames->containsObject(frame) || frame->getParent()) {
        log("AnimateNode: a frame that already has a parent is not added again");
        return;
    }
    ElfNode::addChild(frame, zOrder, tag);
    // The base class may have refused the child; a frame that is not a child must not enter the
    // list.
    if (frame->getParent() != this) return;
    _frames->addObject(frame);
    // Until the animation reaches it, a new frame stays out of sight.
    frame->setVisible(int(_frames->count()) - 1 == _currentIndex);
}

// Frames added through the general call are listed too, so they cannot end up as ordinary children
// that stay visible.
void AnimateNode::addChild(Node* child, int zOrder, int tag) {
    if (auto* frame = dynamic_cast<AnimateFrameNode*>(child)) {
        addAnimateFrame(frame, zOrder, tag);
        return;
    }
    ElfNode::addChild(child, zOrder, tag);
}

void AnimateNode::removeChild(Node* child, bool cleanup) {
    // Removal may drop the last reference, and the child is still looked at afterwards.
    RefPtr<Node> keep(child);
    ElfNode::removeChild(child, cleanup);
    if (child && child->getParent() != this) _frames->removeObject(child);
}

void AnimateNode::removeAllChildrenWithCleanup(bool cleanup) {
    ElfNode::removeAllChildrenWithCleanup(cleanup);
    _frames->removeAllObjects();
}

void AnimateNode::setListener(int handler) { _listener->setListener(handler); }

void AnimateNode::setListenerFunc(Ref* target, SEL_IndexListener func) { _listener->setListenerFunc(target, func); }

void AnimateNode::registerScriptHandler(int handler) { _listener->registerScriptHandler(handler); }

void AnimateNode::unregisterScriptHandler() { _listener->unregisterScriptHandler(); }

void AnimateNode::setVisible(bool visible) {
    // Only the change from hidden to shown restarts the animation; showing a visible node leaves
    // its progress alone.
    if (visible && !isVisible()) {
        reset();
        _stopped = false;
    }
    ElfNode::setVisible(visible);
}

void AnimateNode::update(float dt) {
    if (_stopped || _frames->count() == 0) return;
    RefPtr<AnimateNode> keep(this);
    if (_currentIndex < 0 || _currentIndex >= int(_frames->count())) {
        // Frame 0 starts owing its whole time, and this update's step is not counted.
        _timeLeft = -static_cast<AnimateFrameNode*>(_frames->objectAtIndex(0))->getFrameTime();
        setCurrentIndex(0);
        return;
    }
    _timeLeft += dt * _speed;
    // Frames whose times add up to nothing would be cycled for ever: hold.
    float positive = 0;
    bool holds = false;
    for (auto& f : *_frames) {
        float t = static_cast<AnimateFrameNode*>(f.get())->getFrameTime();
        if (t > 0) positive += t;
        if (t < 0) holds = true;
    }
    if (positive <= 0) {
        _timeLeft = 0;
        return;
    }
    // A long step over a looping sequence only needs its remainder.
    if (!holds && _timeLeft > 2 * positive) _timeLeft = std::fmod(_timeLeft, positive) + positive;
    // With frames of 0.1 and a balance of -0.1, a step of 0.25 gives 0.15: the next frame leaves
    // 0.05, the one after -0.05, and the loop ends. Count and index are read again on every pass
    // because the listener may change them.
    while (_timeLeft > 0 && _frames->count() > 0) {
        const int n = int(_frames->count());
        int next = _currentIndex + 1;
        if (next >= n || next < 0) next = 0;
        float t = static_cast<AnimateFrameNode*>(_frames->objectAtIndex(unsigned(next)))->getFrameTime();
        // The balance is kept, so later updates stop here again until the frame's time is no
        // longer negative.
        if (t < 0) break;
        _timeLeft -= t;
        setCurrentIndex(next);
        if (_stopped) break; // the listener stopped it
    }
}

} // namespace elf
