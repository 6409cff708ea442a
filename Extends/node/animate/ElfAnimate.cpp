/*
 * Plays a list of sprite frames as a timed action on a sprite. The action's progress is turned
 * into a place within the current loop, the array finds the frame at that place, and its image,
 * blend and, if asked for, rotation and scale are put on the sprite. Starting saves the look that
 * playing overwrites and stopping puts it back. Targets that are not sprites are left untouched.
 */
#include "Extends/node/animate/ElfAnimate.h"
#include "engine/scene/Sprite.h"

#include <cmath>

using namespace engine;

namespace elf {

ElfAnimateFrame* ElfAnimateFrame::create() { return autoreleased(new ElfAnimateFrame()); }

ElfAnimateFrameArray* ElfAnimateFrameArray::create() {
    auto* a = new ElfAnimateFrameArray();
    a->_frames = autoreleased(new Array());
    return autoreleased(a);
}

// Copies the list and its settings but shares the frame objects, so a change to a frame shows in
// both arrays.
ElfAnimateFrameArray* ElfAnimateFrameArray::copy() {
    ElfAnimateFrameArray* c = create();
    c->_frames->addObjectsFromArray(_frames.get());
    c->_frameDelay = _frameDelay;
    c->_name = _name;
    c->_duration = _duration;
    c->_applyTransform = _applyTransform;
    return c;
}

ElfAnimateFrameArray* ElfAnimateFrameArray::reverse() {
    // Reversing a copy leaves the order of this array as it was.
    ElfAnimateFrameArray* c = copy();
    c->_frames->reverseObjects();
    return c;
}

void ElfAnimateFrameArray::addFrame(ElfAnimateFrame* frame) {
    if (frame) _frames->addObject(frame);
}

float ElfAnimateFrameArray::getLoopTime() {
    float sum = 0;
    // A frame lasts the common delay plus its own; getElfAnimateFrameByRate must add up the same
    // way.
    for (auto& f : *_frames) sum += _frameDelay + static_cast<ElfAnimateFrame*>(f.get())->getDelay();
    return sum;
}

// Finds the first frame whose end, as a share of the loop, reaches the rate. For frames lasting
// 0.1, 0.2 and 0.1 in a loop of 0.4 the ends are 0.25, 0.75 and 1, so a rate of 0.5 gives the
// second.
ElfAnimateFrame* ElfAnimateFrameArray::getElfAnimateFrameByRate(float rate, float loopTime) {
    if (_frames->count() == 0) return nullptr;
    // Without a loop time there is no share to reach: the first frame holds.
    if (!(loopTime > 0)) return static_cast<ElfAnimateFrame*>(_frames->objectAtIndex(0));
    float sum = 0;
    for (auto& f : *_frames) {
        auto* frame = static_cast<ElfAnimateFrame*>(f.get());
        sum += _frameDelay + frame->getDelay();
        if (sum / loopTime >= rate) return frame;
    }
    // Reached when rounding leaves the last share just below the rate.
    return static_cast<ElfAnimateFrame*>(_frames->lastObject());
}

ElfAnimate* ElfAnimate::create(ElfAnimateFrameArray* array) {
    auto* a = new ElfAnimate();
    // The duration comes from the array, not from its loop time, so the frames may repeat or be
    // cut short. A null array gives a duration of 0 and updates that do nothing.
    a->initWithDuration(array ? array->getDuration() : 0);
    a->setElfAnimateFrameArray(array);
    return autoreleased(a);
}

void ElfAnimate::setElfAnimateFrameArray(ElfAnimateFrameArray* array) { _array = array; }

void ElfAnimate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _saved = false;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) return;
    // The transform is saved only if frames will change it. Since stop asks the same flag again,
    // it must not change while the action runs.
    if (_array && _array->getApplyTransform()) {
        _savedRotation = sprite->getRotation();
        _savedScaleX = sprite->getScaleX();
        _savedScaleY = sprite->getScaleY();
    }
    _savedBlend = sprite->getBlendFunc();
    _saved = true;
}

void ElfAnimate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!_array || !sprite) return;
    const float loopTime = _array->getLoopTime();
    float rate = 0;
    if (loopTime > 0) {
        // The whole part counts finished loops and is dropped. With a duration of 2, a loop of 0.5
        // and t = 0.3, the position is 1.2 and the rate 0.2.
        const double pos = double(t) * double(getDuration()) / double(loopTime);
        rate = float(pos - std::floor(pos));
    }
    ElfAnimateFrame* frame = _array->getElfAnimateFrameByRate(rate, loopTime);
    if (!frame) return;
    if (SpriteFrame* sf = frame->getSpriteFrame()) {
        if (frame->getOffsetX() != 0 || frame->getOffsetY() != 0) {
            // The sprite frame carries the offset just for this call; it is set to zero afterwards
            // so that the offset does not stay on an object other frames may use.
            sf->setOffset(Point(frame->getOffsetX(), frame->getOffsetY()));
            sprite->setDisplayFrame(sf);
            sf->setOffset(Point(0, 0));
        } else {
            sprite->setDisplayFrame(sf);
        }
    }
    sprite->setBlendFunc(frame->getBlendFunc());
    if (_array->getApplyTransform()) {
        sprite->setRotation(frame->getRotation());
        sprite->setScaleX(frame->getScaleX());
        sprite->setScaleY(frame->getScaleY());
    }
}

void ElfAnimate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    // Without a start on a sprite there is nothing saved to restore. The image is not put back:
    // the last one shown stays.
    if (sprite && _saved) {
        if (_array && _array->getApplyTransform()) {
            sprite->setRotation(_savedRotation);
            sprite->setScaleX(_savedScaleX);
            sprite->setScaleY(_savedScaleY);
        }
        sprite->setBlendFunc(_savedBlend);
    }
    _saved = false;
    ActionInterval::stop();
}

// The new action takes its duration from the array, even if this one was given another.
ElfAnimate* ElfAnimate::reverse() { return create(_array ? _array->reverse() : nullptr); }

ElfAnimate* ElfAnimate::copy() {
    ElfAnimate* c = create(_array ? _array->copy() : nullptr);
    // Overrides the array's duration, which create used, with this action's own.
    c->initWithDuration(getDuration());
    return c;
}

} // namespace elf
