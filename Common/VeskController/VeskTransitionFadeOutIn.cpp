/*
 * Covers the switch with a black layer on the root scene: it fades in, the controllers' layers
 * swap behind it, it fades out, then finish is scheduled and the cover is removed. A single
 * sequence on the cover drives all of this.
 */
#include "Common/VeskController/VeskTransitionFadeOutIn.h"
#include "Common/VeskController/VeskControllerManager.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace VESK {

VeskTransitionFadeOutIn* VeskTransitionFadeOutIn::create(float seconds) {
    auto* t = new VeskTransitionFadeOutIn();
    t->initWithDuration(seconds);
    return engine::autoreleased(t);
}

VeskTransitionFadeOutIn::~VeskTransitionFadeOutIn() {
    if (_layerColor && _layerColor->getParent()) _layerColor->removeFromParentAndCleanup(true);
}

void VeskTransitionFadeOutIn::runTransition() {
    drawController();
    if (getInController() && getInController()->getLayer()) getInController()->getLayer()->setVisible(false);
    if (_layerColor) removeLayerColor();
    _layerColor = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    VeskControllerManager::getInstance()->getRootScene()->addChild(_layerColor.get());
    // The steps hold the shell: it must outlive the animation that ends it.
    engine::RefPtr<VeskTransitionFadeOutIn> self(this);
    float half = _duration * 0.5f;
    // With a duration of 1 second each fade takes 0.5, and the swap falls between them while the
    // cover is opaque. Removing the cover comes last because it cleans up the very node that runs
    // this sequence.
    _layerColor->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::FadeIn::create(half),
        engine::CallFunc::create([self]() { self->hideOutShowIn(); }),
        engine::FadeOut::create(half),
        engine::CallFunc::create([self]() { self->finish(); }),
        engine::CallFunc::create([self]() { self->removeLayerColor(); }),
    }));
}

void VeskTransitionFadeOutIn::removeLayerColor() {
    // The field is cleared first, so a second call or the destructor finds nothing to remove,
    // while this local reference keeps the layer alive until it is detached.
    engine::RefPtr<engine::LayerColor> layer = _layerColor;
    _layerColor = nullptr;
    if (layer && layer->getParent()) layer->removeFromParentAndCleanup(true);
}

} // namespace VESK
