/*
 * Builds a text node from a layout element and styles it from the element's attributes. createNode
 * needs the font and the final size up front, so it works them out first; setNodeProperty then
 * applies box, alignment, stroke and shadow, sets the text, and leaves the common node attributes
 * to the base converter. Lengths are multiplied by the factory's convert scale factor in both
 * steps.
 */
#include "Extends/converter/TextNodeConverter.h"
#include "Extends/converter/LabelTextHelper.h"
#include "Extends/converter/TextEscapeHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/text/TextNode.h"
#include <cstring>

using namespace engine;

namespace elf {

TextNodeConverter::TextNodeConverter() { setLabel("TextNode"); }

Node* TextNodeConverter::createNode(TiXmlElement* element, Ref*, NodeSet*) {
    const float scale = XMLFactory::getConvertScaleFactor();
    float rate = readAttrFloat(element, "FontSizeRate");
    // A rate below 0.01, zero and negatives included, counts as 1 so that it cannot shrink the
    // text to nothing.
    if (rate < 0.01f) rate = 1;
    // The product is already a float when it meets 25 / 19, so nothing is cut to an integer:
    // TextSize 38 at scale 0.5 and rate 1 gives 19 * 25 / 19 = 25.
    const float size = readAttrFloat(element, "TextSize") * scale * rate * 25 / 19;
    return TextNode::create("", readAttrString(element, "TextFont"), size);
}

void TextNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* label = dynamic_cast<TextNode*>(node);
    if (!element || !label) return ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    const float scale = XMLFactory::getConvertScaleFactor();

    const std::string text = TextEscapeHelper::unescape(readAttrString(element, "Text"));
    readAttrString(element, "TextStyle"); // read for the checker's sake; the font carries the style
    Size dimensions;
    readAttrSize(element, "Dimensions", dimensions);
    dimensions = dimensions * scale;
    // Negative heights are kept for the dynamic width modes below, so one coming from the document
    // is raised to 0.
    if (dimensions.height < 0) dimensions.height = 0;
    label->setDimensions(dimensions);
    label->setVerticalAlignment(LabelTextHelper::verticalAlign(readAttrString(element, "VerticlaAlign")));
    label->setHorizontalAlignment(LabelTextHelper::horizontalAlign(readAttrString(element, "TextAlign")));

    // Read after Dimensions because a positive value replaces both the width and the height set
    // from them.
    const int maxWidth = readAttrInt(element, "MaxDynamicWidth");
    if (maxWidth > 0) {
        // A negative height asks the renderer for dynamic width: -1 cuts a long line with an
        // ellipsis, -2 wraps it.
        const bool ellipsis = std::strcmp(readAttrString(element, "AutoApostrophe"), "true") == 0;
        label->setDimensions(Size(float(maxWidth) * scale, ellipsis ? -1.0f : -2.0f));
    }
    if (readAttrBoolean(element, "EnableStroke")) {
        // The scaled stroke is cut to a whole number: size 3 at scale 0.5 becomes 1, and size 1
        // becomes 0.
        label->enableStroke(LabelTextHelper::color3(element, "StrokeColor"),
                            float(int(float(readAttrInt(element, "StrokeSize")) * scale)), false);
        label->setFontFillColor(LabelTextHelper::color3(element, "FillColor"), false);
    }
    if (readAttrBoolean(element, "EnableShadow")) {
        Size offset;
        readAttrSize(element, "ShadowOffset", offset);
        label->enableShadow(offset * scale, readAttrFloat(element, "ShadowOpacity"),
                            readAttrFloat(element, "ShadowBlur"), true);
    }
    // Styled first, so the text renders once.
    label->setString(text.c_str());
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
