/*
 * Lets the base class handle a state change first, then applies that state's colour to the normal
 * image.
 */
#include "Extends/node/ColorClickNode.h"

using namespace engine;

namespace elf {

ColorClickNode* ColorClickNode::create() {
    auto* node = new ColorClickNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

void ColorClickNode::tint(const Color4F& c) {
    // The cast also yields null for a missing image, so that case is skipped like an image that is
    // no ElfNode.
    if (auto* image = dynamic_cast<ElfNode*>(_normalImage)) {
        image->setVisible(true);
        image->setColorf(c.r, c.g, c.b, c.a);
    }
}

void ColorClickNode::onPressed() {
    ClickNode::onPressed();
    tint(_pressedColor);
}

void ColorClickNode::onReleased() {
    ClickNode::onReleased();
    tint(_normalColor);
}

void ColorClickNode::onInvalid() {
    ClickNode::onInvalid();
    tint(_invalidColor);
}

} // namespace elf
