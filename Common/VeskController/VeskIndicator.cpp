/*
 * Shows a dim overlay with a spinner above the running scene and blocks touches for as long as the
 * count of shows exceeds the count of hides. The initWith overloads supply the spinner, and both
 * counted and uncounted calls end in show(bool, bool), which attaches or detaches the overlay and
 * starts or stops the animation.
 */
#include "Common/VeskController/VeskIndicator.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include <climits>

namespace VESK {

VeskIndicator* VeskIndicator::getInstance() {
    static VeskIndicator* instance = new VeskIndicator(); // lives for the process
    return instance;
}

// Black with alpha 50 out of 255 darkens the scene by about 20 percent.
VeskIndicator::VeskIndicator() : _overlay(engine::LayerColor::create(engine::Color4B(0, 0, 0, 50))) {}

VeskIndicator::~VeskIndicator() = default;

void VeskIndicator::initWith(const engine::Point& point, const char* imageFile) {
    if (_spinner || !imageFile) return;
    engine::Sprite* s = engine::Sprite::create(imageFile);
    if (!s) return;
    s->setPosition(point);
    s->setAnchorPoint(engine::Point(0.5f, 0.5f));
    _overlay->addChild(s);
    _spinner = s;
}

// An existing spinner keeps its place and just the animation is replaced; the point is used when
// the sprite is first made.
void VeskIndicator::initWith(const engine::Point& point, engine::Animation* animation) {
    if (!_spinner) {
        engine::Sprite* s = engine::Sprite::create();
        s->setPosition(point);
        s->setAnchorPoint(engine::Point(0.5f, 0.5f));
        _overlay->addChild(s);
        _spinner = s;
    }
    setAnimate(animation);
}

// Two shows and one hide leave the count at 1, so the overlay stays; the second hide brings 0,
// removes it and turns touches back on.
void VeskIndicator::show(bool showing, bool) {
    _showCount += showing ? 1 : -1;
    engine::Director* d = engine::Director::getInstance();
    if (_showCount < 1) {
        stopLoadingAnimation();
        if (_overlay->getParent()) _overlay->removeFromParentAndCleanup(false);
        d->getTouchDispatcher()->setDispatchEvents(true);
        return;
    }
    d->getTouchDispatcher()->setDispatchEvents(false);
    engine::Scene* scene = d->getRunningScene();
    if (!scene) scene = d->getNextScene();
    if (!scene) {
        scene = engine::Scene::create();
        d->runWithScene(scene);
    }
    // INT_MAX as z-order puts the overlay above its siblings, and the parent check keeps a
    // repeated show from adding it twice.
    if (!_overlay->getParent()) scene->addChild(_overlay.get(), INT_MAX);
    startLoadingAnimation();
}

void VeskIndicator::showWithOutCount() {
    show(true, false);
    --_showCount;
    engine::log("showCount %d", _showCount);
}

// At count 1 this passes through 0, hides the overlay and restores 1. At count 2 it passes through
// 1, so the overlay stays.
void VeskIndicator::hideWithOutCount() {
    show(false, true);
    ++_showCount;
    engine::log("showCount %d", _showCount);
}

void VeskIndicator::startLoadingAnimation() {
    if (!_spinner) return;
    // Nested shows reach this point while the spinner is already turning; the tag stops a second
    // repeat from being stacked on the first.
    if (_spinner->getActionByTag(kSpinnerActionTag)) return;
    // An animation that takes no time would spin the repeat forever within one frame.
    engine::ActionInterval* once = nullptr;
    if (_animation && _animation->getDuration() > 0) once = engine::Animate::create(_animation.get());
    if (!once) once = engine::RotateBy::create(1.0f, 360);
    if (!once) return;
    engine::Action* forever = engine::RepeatForever::create(once);
    forever->setTag(kSpinnerActionTag);
    _spinner->runAction(forever);
}

void VeskIndicator::stopLoadingAnimation() {
    if (_spinner) _spinner->stopAllActions();
}

} // namespace VESK
