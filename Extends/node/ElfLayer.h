/*
 * Declares a layer that keeps its own colour and opacity state, a name and a list of tab nodes.
 * Two values exist for colour and for opacity: the one set on the layer and the displayed one,
 * which also takes in the parent's. Both pairs are changed through the setters and the
 * updateDisplayed methods.
 */
#pragma once
#include "Extends/node/ITabManager.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include <string>

namespace elf {

// A full-screen framework container that can take touches, accelerometer and
// keypad input. Children are placed from its centre and take its colour and
// opacity.
class ElfLayer : public engine::Layer, public engine::RGBAProtocol, public virtual ITabManager {
public:
    static ElfLayer* create();
    ElfLayer();
    ~ElfLayer() override;

    // The pointer goes into _name, so it is good until the next setName() or the end of the layer.
    virtual const char* getName() { return _name.c_str(); }
    virtual void setName(const char* name) { _name = name ? name : ""; }
    engine::Array* getTabNodeManage() override { return _tabNodeManage.get(); }

    uint8_t getOpacity() override { return _opacity; }
    uint8_t getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacity; }
    // Stores the flag alone; children see the effect at the next opacity change.
    void setCascadeOpacityEnabled(bool enabled) override { _cascadeOpacity = enabled; }
    const engine::Color3B& getColor() override { return _color; }
    const engine::Color3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const engine::Color3B& color) override;
    void updateDisplayedColor(const engine::Color3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColor; }
    void setCascadeColorEnabled(bool enabled) override { _cascadeColor = enabled; }
    // The request is ignored and the getter below reports false.
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

    void update(float dt) override;
    using engine::Layer::addChild;
    // Overriding this one overload would hide the shorter addChild forms, hence the using
    // declaration above.
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void onEnter() override;
    void onExit() override;

private:
    uint8_t _displayedOpacity = 255;
    uint8_t _opacity = 255;
    engine::Color3B _displayedColor{255, 255, 255};
    engine::Color3B _color{255, 255, 255};
    bool _cascadeColor = true;
    bool _cascadeOpacity = true;
    std::string _name;
    engine::RefPtr<engine::Array> _tabNodeManage;
};

} // namespace elf
