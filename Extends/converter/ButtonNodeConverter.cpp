#include "Extends/converter/ButtonNodeConverter.h"
#include "Extends/node/ButtonNode.h"
#include "Extends/node/ElfGrayNode.h"
#include "Extends/utils/ResConverterManager.h"
#include "Extends/utils/ResidHelper.h"

#include <string>
#include <tinyxml.h>

namespace elf {

ButtonNodeConverter::ButtonNodeConverter() { setLabel("ButtonNode"); }

namespace {

ElfNode* image(ElfNode* node, const std::string& resid) {
    if (node) node->setResid(resid.c_str());
    return node;
}

} // namespace

engine::Node* ButtonNodeConverter::createNode(TiXmlElement* element, engine::Ref*, NodeSet*) {
    // Copies: the converted text may be a buffer the next conversion reuses.
    const std::string normal = ResConverterManager::convert(readAttrString(element, "NormalResid"));
    const std::string pressed = ResConverterManager::convert(readAttrString(element, "PressedResid"));
    const std::string invalid = ResConverterManager::convert(readAttrString(element, "InvalidResid"));
    ElfNode* invalidImage = ResidHelper::isLegalPic(invalid.c_str()) ? image(ElfNode::create(), invalid)
                                                                     : image(ElfGrayNode::create(), normal);
    return ButtonNode::create(image(ElfNode::create(), normal), image(ElfNode::create(), pressed), invalidImage);
}

void ButtonNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    auto* button = dynamic_cast<ButtonNode*>(node);
    const engine::Size imageSize = node->getContentSize();
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
    if (!button) return;
    // The size of a button without a Size of its own is its normal image's;
    // the common attributes would have made it 0 x 0, which no touch hits.
    if (!element->Attribute("Size")) button->setContentSize(imageSize);
    button->setBlendMode(readAttrInt(element, "BlendSrc"), readAttrInt(element, "BlendDst"));
    button->setEnabled(readAttrBoolean(element, "TouchEnable"));
    button->setTouchGiveUpOnMoveOrOutOfRange(readAttrBoolean(element, "TouchGiveUpOnMoveOrOutOfRange", true));
}

} // namespace elf
