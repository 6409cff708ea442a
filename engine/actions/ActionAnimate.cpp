/*
 * Builds lists of sprite frames and plays them on a sprite. Animation holds the frames, the time
 * per frame and the loop count; Animate takes its duration from them and turns its progress t into
 * a frame index on every update. A start must come before the updates, as it resets the shown
 * index and may save the frame that stop puts back.
 */
#include "engine/actions/ActionAnimate.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include <algorithm>
#include <cmath>

namespace engine {

Animation::Animation() : _frames(Array::create()) {}

Animation* Animation::create() { return autoreleased(new Animation()); }

Animation* Animation::createWithSpriteFrames(Array* frames, float delayPerUnit) {
    Animation* a = create();
    // Entries that are not sprite frames are dropped, so they add no time either.
    if (frames)
        for (auto& f : *frames)
            if (auto* frame = dynamic_cast<SpriteFrame*>(f.get())) a->addSpriteFrame(frame);
    a->setDelayPerUnit(delayPerUnit);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) _frames->addObject(frame);
}

void Animation::addSpriteFrameWithFileName(const char* fileName) {
    if (!fileName) return;
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) return;
    Rect r(0, 0, t->getContentSize().width, t->getContentSize().height);
    addSpriteFrame(SpriteFrame::createWithTexture(t, r));
}

// Zero loops count as one: 5 frames at 0.1 s with 2 loops last 1 s, with 0 loops 0.5 s.
float Animation::getDuration() const { return _delayPerUnit * float(_frames->count()) * float(std::max(1u, _loops)); }

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (a->initWithAnimation(animation)) return autoreleased(a);
    delete a;
    return nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    _animation = animation;
    return initWithDuration(animation->getDuration());
}

Animate::~Animate() = default;

Animate* Animate::copy() { return create(_animation.get()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update always sets one.
    _shown = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = (sprite && _animation->getRestoreOriginalFrame()) ? sprite->displayFrame() : nullptr;
}

void Animate::stop() {
    // The restore needs _target, so it comes before the base stop.
    if (_originalFrame)
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setDisplayFrame(_originalFrame.get());
    _originalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    unsigned int n = _animation->getFrames()->count();
    if (!sprite || n == 0) return;
    unsigned int loops = std::max(1u, _animation->getLoops());
    // Position within the current pass; the last instant shows the last frame.
    float passes = t * float(loops);
    // With 4 frames and 2 loops, t = 0.625 gives 1.25 passes, 0.25 within the pass and index 1. At
    // t = 1 the fraction would fall back to 0 and show the first frame, hence the override below;
    // the min then turns index 4 into 3.
    float within = passes - std::floor(passes);
    if (t >= 1.0f) within = 1.0f;
    int index = std::min(int(n) - 1, int(within * float(n)));
    if (index == _shown) return;
    _shown = index;
    sprite->setDisplayFrame(static_cast<SpriteFrame*>(_animation->getFrames()->objectAtIndex(unsigned(index))));
}

} // namespace engine
