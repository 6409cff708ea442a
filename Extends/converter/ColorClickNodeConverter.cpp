/*
 * Creates a ColorClickNode and sets its three tints, then leaves tap limits and common attributes
 * to ClickNodeConverter, whose child handling it inherits unchanged.
 */
#include "Extends/converter/ColorClickNodeConverter.h"
#include "Extends/node/ColorClickNode.h"

namespace elf {

ColorClickNodeConverter::ColorClickNodeConverter() { setLabel("ColorClickNode"); }

engine::Node* ColorClickNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) {
    return ColorClickNode::create();
}

void ColorClickNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    if (auto* click = dynamic_cast<ColorClickNode*>(node)) {
        // One buffer for the three: an absent colour repeats the one before it.
        float c[4] = {1, 1, 1, 1};
        // With only NormalColor given, all three tints take it; with only InvalidColor given, the
        // first two stay opaque white.
        readAttrColor(element, "NormalColor", c);
        click->setNormalColor(c[0], c[1], c[2], c[3]);
        readAttrColor(element, "PressedColor", c);
        click->setPressedColor(c[0], c[1], c[2], c[3]);
        readAttrColor(element, "InvalidColor", c);
        click->setInvalidColor(c[0], c[1], c[2], c[3]);
    }
    ClickNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
