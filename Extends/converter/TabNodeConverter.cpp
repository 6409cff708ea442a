/*
 * Builds tabs from three pictures, one each for the normal, pressed and invalid states. createNode
 * makes the state images and hands them to the tab; setNodeProperty then reads the button
 * attributes followed by the tab's own.
 */
#include "Extends/converter/TabNodeConverter.h"
#include "Extends/node/ElfGrayNode.h"
#include "Extends/node/TabNode.h"
#include "Extends/utils/ResConverterManager.h"
#include "Extends/utils/ResidHelper.h"
#include <string>

namespace elf {

TabNodeConverter::TabNodeConverter() { setLabel("TabNode"); }

namespace {
// Returns the node it was given, so creating and filling fit in one expression; null passes
// through untouched.
ElfNode* image(ElfNode* node, const std::string& resid) {
    if (node) node->setResid(resid.c_str());
    return node;
}
} // namespace

engine::Node* TabNodeConverter::createNode(TiXmlElement* element, engine::Ref*, NodeSet*) {
    const std::string normal = ResConverterManager::convert(readAttrString(element, "NormalResid"));
    const std::string pressed = ResConverterManager::convert(readAttrString(element, "PressedResid"));
    const std::string invalid = ResConverterManager::convert(readAttrString(element, "InvalidResid"));
    // Without a usable InvalidResid the invalid state shows the normal picture through an
    // ElfGrayNode. That picture then sits in two separate nodes, one for each state.
    ElfNode* invalidImage = ResidHelper::isLegalPic(invalid.c_str()) ? image(ElfNode::create(), invalid)
                                                                     : image(ElfGrayNode::create(), normal);
    return TabNode::create(image(ElfNode::create(), normal), image(ElfNode::create(), pressed), invalidImage);
}

void TabNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    // The button reader runs first, so the group id and trigger setting are applied to a tab that
    // already has its button attributes.
    ButtonNodeConverter::setNodeProperty(element, node, nodeSet);
    if (auto* tab = dynamic_cast<TabNode*>(node)) {
        tab->setTabGroupId(readAttrInt(element, "TabGroupId"));
        tab->setTriggerOnDown(readAttrBoolean(element, "TriggerOnDown"));
    }
}

} // namespace elf
