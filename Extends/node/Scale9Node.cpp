/*
 * Shows a resid's sprite frame through a nine-slice sprite that acts as the delegate node.
 * setResid finds the frame through load, swaps it in and puts the insets back, while the
 * single-value setters read the whole inset rectangle, change one number and write it back.
 */
#include "Extends/node/Scale9Node.h"
#include "Extends/utils/ElfResMap.h"
#include "Extends/utils/ResidHelper.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrame.h"

using namespace engine;

namespace elf {

Scale9Node* Scale9Node::create() {
    auto* node = new Scale9Node();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

Scale9Node::Scale9Node() : _sprite(Scale9Sprite::create()) { setDelegateNode(_sprite.get()); }

SpriteFrame* Scale9Node::load(const char* resid) {
    if (!ResidHelper::isLegalPic(resid)) return nullptr;
    return ElfResMap::getCCSpriteFrameByResid(resid, _resFrames.get());
}

void Scale9Node::setResid(const char* resid) {
    const std::string text = resid ? resid : "nil";
    if (text == _currentResid) return;
    // Recorded before loading, so a resid that yields no frame is not looked up again until a
    // different one has been set.
    _currentResid = text;
    _resid = text;
    if (!_sprite) return;
    // The sprite forgets its insets with a new picture; they belong to the node.
    const Rect insets = _sprite->getCapInsets();
    if (SpriteFrame* frame = load(text.c_str())) _sprite->setSpriteFrame(frame);
    _sprite->setCapInsets(insets);
    _sprite->setAnchorPoint(Point(0, 0));
    _sprite->setPosition(Point(0, 0));
    _sprite->setContentSize(_sprite->getContentSize());
    updateColor();
}

void Scale9Node::setCapInsets(const Rect& insets) {
    if (_sprite) _sprite->setCapInsets(insets);
}

// Without a sprite this reads as an empty rectangle and setCapInsets does nothing, so the
// single-value setters need no check of their own.
Rect Scale9Node::getCapInsets() const { return _sprite ? _sprite->getCapInsets() : Rect(); }

void Scale9Node::setCapInsetsX(float v) {
    Rect r = getCapInsets();
    r.origin.x = v;
    setCapInsets(r);
}

void Scale9Node::setCapInsetsY(float v) {
    Rect r = getCapInsets();
    r.origin.y = v;
    setCapInsets(r);
}

void Scale9Node::setCapInsetsWidth(float v) {
    Rect r = getCapInsets();
    r.size.width = v;
    setCapInsets(r);
}

void Scale9Node::setCapInsetsHeight(float v) {
    Rect r = getCapInsets();
    r.size.height = v;
    setCapInsets(r);
}

} // namespace elf
