#pragma once
#include "engine/scene/Scene.h"

namespace VESK {

// While in the running scene, takes every touch first, as a targeted handler
// and as a framework handler, so nothing below reacts.
class VeskShieldLayer : public engine::Layer {
public:
    static VeskShieldLayer* create();

    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchBegan(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchMoved(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchEnded(engine::Touch* touch, engine::Event* event) override;
    bool elfTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    static const int kShieldPriority = -32768;
};

} // namespace VESK
