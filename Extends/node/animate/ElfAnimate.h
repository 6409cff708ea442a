#pragma once
#include "engine/actions/ActionInterval.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/SpriteFrame.h"
#include <string>

namespace elf {

// One sprite frame of an ElfAnimate with its own delay (added to the
// array's), offset, blending and transform.
class ElfAnimateFrame : public engine::Ref {
public:
    static ElfAnimateFrame* create();

    void setSpriteFrame(engine::SpriteFrame* frame) { _spriteFrame = frame; }
    engine::SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    void setBlendFunc(unsigned src, unsigned dst) { _blend = engine::BlendFunc{src, dst}; }
    engine::BlendFunc getBlendFunc() const { return _blend; }
    void setDelay(float delay) { _delay = delay; }
    float getDelay() const { return _delay; }
    void setOffset(float x, float y) { _offsetX = x, _offsetY = y; }
    float getOffsetX() const { return _offsetX; }
    float getOffsetY() const { return _offsetY; }
    void setRotation(float r) { _rotation = r; }
    float getRotation() const { return _rotation; }
    void setScale(float x, float y) { _scaleX = x, _scaleY = y; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

private:
    engine::BlendFunc _blend{1, 771};
    float _delay = 0;
    float _offsetX = 0, _offsetY = 0;
    float _rotation = 0;
    float _scaleX = 1.0f, _scaleY = 1.0f;
    engine::RefPtr<engine::SpriteFrame> _spriteFrame;
};

// The frames of an ElfAnimate, the delay added to each, a name, the
// action's duration and whether frames carry a transform.
class ElfAnimateFrameArray : public engine::Ref {
public:
    static ElfAnimateFrameArray* create();
    // Autoreleased; the same frames.
    ElfAnimateFrameArray* copy();
    // Autoreleased; the frames in reverse order.
    ElfAnimateFrameArray* reverse();

    void addFrame(ElfAnimateFrame* frame);
    engine::Array* getFrames() const { return _frames.get(); }
    void setFrameDelay(float delay) { _frameDelay = delay; }
    float getFrameDelay() const { return _frameDelay; }
    void setName(const char* name) { _name = name ? name : ""; }
    const char* getName() const { return _name.c_str(); }
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setApplyTransform(bool apply) { _applyTransform = apply; }
    bool getApplyTransform() const { return _applyTransform; }

    // Σ (frame delay of the array + the frame's own).
    float getLoopTime();
    // The first frame whose running share of the loop reaches rate; the last
    // when none does; null without frames.
    ElfAnimateFrame* getElfAnimateFrameByRate(float rate, float loopTime);

private:
    engine::RefPtr<engine::Array> _frames;
    float _frameDelay = 0.1f;
    std::string _name;
    float _duration = 0;
    bool _applyTransform = false;
};

// Plays an ElfAnimateFrameArray on a sprite, looping through it over the
// action's duration; restores the blend function (and with apply transform
// the rotation and scales) when it stops.
class ElfAnimate : public engine::ActionInterval {
public:
    static ElfAnimate* create(ElfAnimateFrameArray* array);
    void setElfAnimateFrameArray(ElfAnimateFrameArray* array);
    ElfAnimateFrameArray* getElfAnimateFrameArray() const { return _array.get(); }

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;
    ElfAnimate* reverse() override;
    ElfAnimate* copy() override;

private:
    engine::RefPtr<ElfAnimateFrameArray> _array;
    float _savedRotation = 0, _savedScaleX = 1, _savedScaleY = 1;
    engine::BlendFunc _savedBlend{1, 771};
    bool _saved = false;
};

} // namespace elf
