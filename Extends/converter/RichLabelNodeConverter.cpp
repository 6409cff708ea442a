/*
 * Builds rich text labels from layout elements. setNodeProperty applies the optional effects
 * first, then fill colour, box, alignment and font, then the text, and finally the common
 * attributes. Lengths, the font size among them, are multiplied by the conversion scale.
 */
#include "Extends/converter/RichLabelNodeConverter.h"
#include "Extends/converter/LabelTextHelper.h"
#include "Extends/converter/TextEscapeHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/text/RichLabelNode.h"

using namespace engine;

namespace elf {

namespace {
// Channels must lie between 0 and 1, as a larger or negative value does not fit a byte. Fractions
// are cut off, so 0.5 gives 127.
Color4B bytes(const Color4F& c) {
    return Color4B(uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), uint8_t(c.a * 255));
}
} // namespace

RichLabelNodeConverter::RichLabelNodeConverter() { setLabel("RichLabelNode"); }

Node* RichLabelNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return RichLabelNode::create(); }

void RichLabelNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* label = dynamic_cast<RichLabelNode*>(node);
    // A node of another class still gets the common attributes.
    if (!element || !label) return ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    const float scale = XMLFactory::getConvertScaleFactor();

    if (readAttrBoolean(element, "EnableShadow")) {
        Size offset;
        readAttrSize(element, "ShadowOffset", offset);
        // The vertical offset changes sign on its way to the label: a ShadowOffset of 2 by 3 at a
        // scale of 2 becomes 4 by -6.
        label->enableShadow(Size(offset.width * scale, -offset.height * scale),
                            LabelTextHelper::color4(element, "ShadowColor"), 1, false);
    }
    // The written stroke size is doubled as well as scaled: 1.5 at a scale of 2 gives 6.
    if (readAttrBoolean(element, "EnableStroke"))
        label->enableStroke(LabelTextHelper::color4(element, "StrokeColor"),
                            2 * readAttrFloat(element, "StrokeSize") * scale, false);
    // Without this switch the gradient attributes are ignored and the label's own colours stay.
    if (readAttrBoolean(element, "EnableGradient")) {
        Point vector;
        readAttrPoint(element, "GradientAlongVector", vector);
        label->setColor(bytes(LabelTextHelper::color4(element, "GradientStartColor")),
                        bytes(LabelTextHelper::color4(element, "GradientEndColor")), vector * scale);
    }
    label->setFontFillColor(LabelTextHelper::color4(element, "FillColor"), false);
    Size dimensions;
    readAttrSize(element, "Dimension", dimensions);
    label->setDimensions(dimensions * scale);
    label->setHorizontalAlignment(LabelTextHelper::horizontalAlign(readAttrString(element, "HorizontalTextAlign")));
    label->setVerticalAlignment(LabelTextHelper::verticalAlign(readAttrString(element, "VerticalTextAlign")));
    label->setFontName(LabelTextHelper::fontName(readAttrString(element, "FontName")));
    label->setFontSize(readAttrFloat(element, "FontSize") * scale);
    // When the switch is off, the Text attribute is skipped and the label keeps the string it has.
    // Otherwise escapes are resolved before the text is set.
    if (readAttrBoolean(element, "IsTextUseful"))
        label->setString(TextEscapeHelper::unescape(readAttrString(element, "Text")).c_str());
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
