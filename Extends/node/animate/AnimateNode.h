#pragma once
#include "Extends/node/ElfNode.h"
#include "app/IndexListener.h"

namespace elf {

class AnimateFrameNode;

// Flip-book of child frames, each shown for its own frame time; exactly one
// frame child is visible at a time. The sequence loops; a frame with a
// negative time is never entered, so the animation holds before it.
class AnimateNode : public ElfNode {
public:
    static AnimateNode* create();
    AnimateNode();
    ~AnimateNode() override;

    virtual float getLoopTime();
    // Not started: the next update shows frame 0 without counting its step.
    virtual void reset();
    virtual void setCurrentIndex(int index);
    virtual void addAnimateFrame(AnimateFrameNode* frame, int zOrder, int tag);

    void start();
    void stop();
    AnimateFrameNode* getCurrentAnimateFrameNode();
    int getCurrentIndex() const { return _currentIndex; }
    engine::Array* getFrames() const { return _frames.get(); }

    void setListener(int handler);
    void setListenerFunc(engine::Ref* target, SEL_IndexListener func);
    // Script names: the index listener's handler, the speed, the stopped flag.
    void registerScriptHandler(int handler) override;
    void unregisterScriptHandler() override;
    float getUpdateRate() const { return _speed; }
    void setUpdateRate(float rate) { _speed = rate; }
    bool getPaused() const { return _stopped; }
    void setPaused(bool paused) { _stopped = paused; }

    using ElfNode::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void removeChild(engine::Node* child, bool cleanup) override;
    using ElfNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setVisible(bool visible) override;
    void update(float dt) override;

private:
    engine::RefPtr<engine::Array> _frames;
    float _speed = 1.0f;
    float _timeLeft = 0;
    int _currentIndex = -1;
    bool _stopped = false;
    engine::RefPtr<IndexListener> _listener;
};

} // namespace elf
