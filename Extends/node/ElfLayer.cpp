/*
 * Gives an engine layer the framework's colour, opacity and child placement behaviour. The colour
 * and opacity setters pass the layer's own fields to the shared colorRules functions, which work
 * on them together with the layer itself.
 */
#include "Extends/node/ElfLayer.h"
#include "engine/base/Log.h"

using namespace engine;

namespace elf {

ElfLayer* ElfLayer::create() {
    auto* layer = new ElfLayer();
    if (layer->init()) return autoreleased(layer);
    delete layer;
    return nullptr;
}

// The RefPtr holds the array for the layer's lifetime; autoreleased() gives up the reference from
// new.
ElfLayer::ElfLayer() : _tabNodeManage(autoreleased(new Array())) { _tag = 0; }

ElfLayer::~ElfLayer() { log("Deleting... ElfLayer : %s", _name.c_str()); }

void ElfLayer::setOpacity(uint8_t opacity) {
    colorRules::setOpacity(this, _opacity, _displayedOpacity, _cascadeOpacity, opacity);
}

void ElfLayer::updateDisplayedOpacity(uint8_t parentOpacity) {
    colorRules::updateDisplayedOpacity(this, _opacity, _displayedOpacity, _cascadeOpacity, parentOpacity);
}

void ElfLayer::setColor(const Color3B& color) {
    colorRules::setColor(this, _color, _displayedColor, _cascadeColor, color);
}

void ElfLayer::updateDisplayedColor(const Color3B& parentColor) {
    colorRules::updateDisplayedColor(this, _color, _displayedColor, _cascadeColor, parentColor);
}

void ElfLayer::update(float) {}

void ElfLayer::addChild(Node* child, int zOrder, int tag) {
    Layer::addChild(child, zOrder, tag);
    // A framework child works out its engine position from its parent's size, so it must be placed
    // again once it has a parent. In a 960 by 640 layer a child at (10, 20) lands at (490, 340).
    if (child && child->getParent() == this) child->setPosition(child->getPosition());
}

void ElfLayer::onEnter() { Layer::onEnter(); }
void ElfLayer::onExit() { Layer::onExit(); }

} // namespace elf
