/*
 * Creates check boxes and adds two child roles, "selected" and "unselected", to the three that
 * ClickNodeConverter knows.
 */
#include "Extends/converter/CheckBoxNodeConverter.h"
#include "Extends/node/CheckBoxNode.h"

namespace elf {

CheckBoxNodeConverter::CheckBoxNodeConverter() { setLabel("CheckBoxNode"); }

engine::Node* CheckBoxNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return CheckBoxNode::create(); }

bool CheckBoxNodeConverter::takeNamedChild(ClickNode* node, const char* name, engine::Node* child) {
    auto* box = dynamic_cast<CheckBoxNode*>(node);
    if (box && isName(name, "selected")) {
        // Added here because returning true makes onChildCreated skip the base handling.
        box->addChild(child, child->getZOrder(), 0);
        // Visibility is read before setSelectedNode receives the child, so it is still the loaded
        // value.
        box->setStateSelected(child->isVisible());
        box->setSelectedNode(child);
        return true;
    }
    if (box && isName(name, "unselected")) {
        box->addChild(child, child->getZOrder(), 0);
        box->setUnselectedNode(child);
        return true;
    }
    return ClickNodeConverter::takeNamedChild(node, name, child);
}

} // namespace elf
