/*
 * Fills a label from its element: effects and color first, then box, alignment and font, then the
 * text, and last the common attributes. Lengths and font size are multiplied by the document's
 * scale factor.
 */
#include "Extends/converter/LabelNodeConverter.h"
#include "Extends/converter/LabelTextHelper.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/text/LabelNode.h"
#include <algorithm>

using namespace engine;

namespace elf {

LabelNodeConverter::LabelNodeConverter() { setLabel("LabelNode"); }

Node* LabelNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return LabelNode::create(); }

void LabelNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* label = dynamic_cast<LabelNode*>(node);
    // A node that is no label still gets the common attributes.
    if (!element || !label) return ElfNodeConverter::setNodeProperty(element, node, nodeSet);
    const float scale = XMLFactory::getConvertScaleFactor();

    if (readAttrBoolean(element, "EnableShadow")) {
        Size offset;
        readAttrSize(element, "ShadowOffset", offset);
        label->enableShadow(offset * scale, LabelTextHelper::color4(element, "ShadowColor"), 0, false);
    }
    // The stroke size is doubled as well as scaled: 1.5 at a scale of 2 is passed as 6.
    if (readAttrBoolean(element, "EnableStroke"))
        label->enableStroke(LabelTextHelper::color4(element, "StrokeColor"),
                            2 * readAttrFloat(element, "StrokeSize") * scale, false);
    label->setFontFillColor(LabelTextHelper::color4(element, "FillColor"), false);
    Size dimensions;
    readAttrSize(element, "Dimension", dimensions);
    // Only the width is kept from going below 0: a Dimension of -10 by 40 at a scale of 0.5
    // becomes 0 by 20.
    label->setDimensions(Size(std::max(0.0f, dimensions.width * scale), dimensions.height * scale));
    label->setHorizontalAlignment(LabelTextHelper::horizontalAlign(readAttrString(element, "HorizontalTextAlign")));
    label->setVerticalAlignment(LabelTextHelper::verticalAlign(readAttrString(element, "VerticalTextAlign")));
    label->setFontName(LabelTextHelper::fontName(readAttrString(element, "TextFont")));
    label->setFontSize(readAttrFloat(element, "FontSize") * scale);
    // A null result, as for the key "null", leaves the label's string untouched.
    if (const char* text = LabelTextHelper::keyText(readAttrString(element, "Key"))) label->setString(text);
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
