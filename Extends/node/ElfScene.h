#pragma once
#include "Extends/node/ITabManager.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include <string>

namespace elf {

class ElfNode;

// The framework's scene. Children are placed from its centre and take its
// colour and opacity; while it is visited it drives the framework's frame:
// scissor stack and touch-priority counter reset, a slice of deferred image
// loading, then every node's update, children before parents.
class ElfScene : public engine::Scene, public engine::RGBAProtocol, public virtual ITabManager {
public:
    static ElfScene* create();
    ElfScene();
    ~ElfScene() override;

    engine::Array* getTabNodeManage() override { return _tabNodeManage.get(); }
    virtual const char* getName() { return _name.c_str(); }
    virtual void setName(const char* name) { _name = name ? name : ""; }

    uint8_t getOpacity() override { return _opacity; }
    uint8_t getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacity; }
    void setCascadeOpacityEnabled(bool enabled) override { _cascadeOpacity = enabled; }
    const engine::Color3B& getColor() override { return _color; }
    const engine::Color3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const engine::Color3B& color) override;
    void updateDisplayedColor(const engine::Color3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColor; }
    void setCascadeColorEnabled(bool enabled) override { _cascadeColor = enabled; }
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

    // First direct child that is a framework node of that name.
    ElfNode* findNodeByName(const char* name);
    // The per-frame walk; visit runs it with the frame's scaled time step.
    void updateSprite(float dt);
    // Updates node's subtree, children first; a paused framework node stops
    // the walk for its whole subtree.
    static void updateNodeTree(engine::Node* node, float dt);

    void update(float dt) override;
    using engine::Scene::addChild;
    void addChild(engine::Node* child, int zOrder, int tag) override;
    void onEnter() override;
    void onExit() override;
    void visit() override;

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
