/*
 * Builds an edit box from three state images and then applies its text, margin and keyboard
 * settings. The images have to exist first, because the box is created from them. Keyboard words
 * are turned into numbers by their position in fixed lists, and a word not in its list leaves the
 * box's setting alone. The common attributes come last.
 */
#include "Extends/converter/InputTextNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ElfGrayNode.h"
#include "Extends/node/text/ElfEditBox.h"
#include "Extends/utils/ResConverterManager.h"
#include "Extends/utils/ResidHelper.h"
#include <cstring>
#include <string>
#include <tinyxml.h>

using namespace engine;

namespace elf {

namespace {
// Returns the position of the word in the list, compared with case, or -1 when it is null or not
// there.
int indexOf(const char* word, std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* n : names) {
        if (word && std::strcmp(word, n) == 0) return i;
        ++i;
    }
    return -1;
}

// Returns the node it was given, so a picture can be set within the expression that creates the
// node.
ElfNode* image(ElfNode* node, const std::string& resid) {
    if (node) node->setResid(resid.c_str());
    return node;
}
} // namespace

InputTextNodeConverter::InputTextNodeConverter() { setLabel("InputTextNode"); }

int InputTextNodeConverter::inputMode(const char* word) {
    // The position is the value handed to the box: "EditBoxInputModeNumeric" gives 2. Reordering
    // the list or inserting a word changes what existing documents select.
    return indexOf(word, {"EditBoxInputModeAny", "EditBoxInputModeEmailAddr", "EditBoxInputModeNumeric",
                          "EditBoxInputModePhoneNumber", "EditBoxInputModeUrl", "EditBoxInputModeDecimal",
                          "EditBoxInputModeSingleLine"});
}

int InputTextNodeConverter::inputFlag(const char* word) {
    // Order matters here as well: "EditBoxInputFlagPassword" must stay first to give 0.
    return indexOf(word, {"EditBoxInputFlagPassword", "EditBoxInputFlagSensitive", "EditBoxInputFlagInitialCapsWord",
                          "EditBoxInputFlagInitialCapsSentence", "EditBoxInputFlagInitialCapsAllCharacters"});
}

int InputTextNodeConverter::returnType(const char* word) {
    // These positions go to the box's return type, from 0 for the default key to 4 for
    // "KeyboardReturnTypeGo".
    return indexOf(word, {"KeyboardReturnTypeDefault", "KeyboardReturnTypeDone", "KeyboardReturnTypeSend",
                          "KeyboardReturnTypeSearch", "KeyboardReturnTypeGo"});
}

Node* InputTextNodeConverter::createNode(TiXmlElement* element, Ref*, NodeSet*) {
    // Copies: the converted text may be a buffer the next conversion reuses.
    const std::string normal = ResConverterManager::convert(readAttrString(element, "NormalResid"));
    const std::string pressed = ResConverterManager::convert(readAttrString(element, "PressedResid"));
    const std::string invalid = ResConverterManager::convert(readAttrString(element, "InvalidResid"));
    ElfNode* normalImage = image(ElfNode::create(), normal);
    ElfNode* pressedImage = image(ElfNode::create(), pressed);
    // Without a usable picture for the invalid state, a gray node showing the normal picture
    // stands in, so the box gets an image for that state too.
    ElfNode* invalidImage = ResidHelper::isLegalPic(invalid.c_str()) ? image(ElfNode::create(), invalid)
                                                                     : image(ElfGrayNode::create(), normal);
    // Without blend attributes the images keep their own (0, 0 would draw nothing).
    if (element && (element->Attribute("BlendSrc") || element->Attribute("BlendDst"))) {
        // One of the two attributes is enough to get here, and then both values are replaced on
        // all three images.
        const int src = readAttrInt(element, "BlendSrc"), dst = readAttrInt(element, "BlendDst");
        for (ElfNode* n : {normalImage, pressedImage, invalidImage}) n->setBlendMode(src, dst);
    }
    return ElfEditBox::create(normalImage, pressedImage, invalidImage);
}

void InputTextNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* box = dynamic_cast<ElfEditBox*>(node);
    if (element && box) {
        const float scale = XMLFactory::getConvertScaleFactor();
        Size size;
        readAttrSize(element, "Size", size);
        box->setContentSize(Size(size.width * scale, size.height * scale));
        // Presence is tested, not content, so an empty Text still sets an empty placeholder.
        if (element->Attribute("Text")) box->setPlaceHolder(readAttrString(element, "Text"));
        // Margins are scaled and then cut to whole numbers: 5 at a scale of 0.5 becomes 2.
        box->setMargin(static_cast<int>(readAttrInt(element, "MarginLeft") * scale),
                       static_cast<int>(readAttrInt(element, "MarginRight") * scale),
                       static_cast<int>(readAttrInt(element, "MarginTop") * scale),
                       static_cast<int>(readAttrInt(element, "MarginBottom") * scale));
        // A length of 0 counts as not given, so the box keeps its own limit.
        if (const int maxLength = readAttrInt(element, "MaxLength")) box->setMaxLength(maxLength);
        const int ret = returnType(readAttrString(element, "KeyboardReturnType"));
        // The test must include 0, which is the valid position of the first word; only -1 is left
        // out.
        if (ret >= 0) box->setReturnType(ret);
        const int mode = inputMode(readAttrString(element, "EditBoxInputMode"));
        if (mode >= 0) box->setInputMode(mode);
        const int flag = inputFlag(readAttrString(element, "EditBoxInputFlag"));
        if (flag >= 0) box->setInputFlag(flag);
    }
    // The common Size sizes the box again, now with its margins.
    ElfNodeConverter::setNodeProperty(element, node, nodeSet);
}

} // namespace elf
