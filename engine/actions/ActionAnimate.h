#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"

namespace engine {

class SpriteFrame;

// A frame animation: sprite frames shown one after another, each for the same time.
class Animation : public Ref {
public:
    static Animation* create();
    // frames: an array of SpriteFrame.
    static Animation* createWithSpriteFrames(Array* frames, float delayPerUnit = 0);

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFileName(const char* fileName);
    Array* getFrames() const { return _frames.get(); }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float d) { _delayPerUnit = d; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool r) { _restoreOriginalFrame = r; }
    // One pass over the frames, times the loops.
    float getDuration() const;

    Animation();

private:
    RefPtr<Array> _frames;
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Plays an animation on a sprite.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation.get(); }
    Animate* copy() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    int _shown = -1;
};

} // namespace engine
