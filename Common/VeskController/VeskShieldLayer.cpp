/*
 * Stops touches from reaching what lies behind this layer by registering for both kinds of touch
 * delegate and answering true in every handler.
 */
#include "Common/VeskController/VeskShieldLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace VESK {

VeskShieldLayer* VeskShieldLayer::create() {
    auto* layer = new VeskShieldLayer();
    if (layer->init()) return engine::autoreleased(layer);
    delete layer;
    return nullptr;
}

// The shield acts just while the layer is on stage: registration happens here and is undone in
// onExit. The true argument makes the targeted delegate swallow the touches it claims.
void VeskShieldLayer::onEnter() {
    engine::Layer::onEnter();
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    d->addTargetedDelegate(this, kShieldPriority, true);
    d->addElfDelegate(this, kShieldPriority);
}

void VeskShieldLayer::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Layer::onExit();
}

// Returning true claims the touch, which swallowing depends on.
bool VeskShieldLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }
bool VeskShieldLayer::elfTouchBegan(engine::Touch*, engine::Event*) { return true; }
bool VeskShieldLayer::elfTouchMoved(engine::Touch*, engine::Event*) { return true; }
bool VeskShieldLayer::elfTouchEnded(engine::Touch*, engine::Event*) { return true; }
bool VeskShieldLayer::elfTouchCancelled(engine::Touch*, engine::Event*) { return true; }

} // namespace VESK
