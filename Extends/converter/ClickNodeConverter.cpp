/*
 * Creates a ClickNode, reads its tap limits and turns named child elements into its images.
 * onChildCreated offers each child to the virtual takeNamedChild, which subclasses extend with
 * further roles, and passes refused children to the base class.
 */
#include "Extends/converter/ClickNodeConverter.h"
#include "Extends/node/ClickNode.h"

#include <algorithm>
#include <cstring>
#include <tinyxml.h>

namespace elf {

ClickNodeConverter::ClickNodeConverter() { setLabel("ClickNode"); }

engine::Node* ClickNodeConverter::createNode(TiXmlElement*, engine::Ref*, NodeSet*) { return ClickNode::create(); }

void ClickNodeConverter::setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) {
    if (!element || !node) return;
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
    if (auto* click = dynamic_cast<ClickNode*>(node)) {
        // Fingers on a phone drift; a layout cannot ask for a stricter tap.
        click->setMaxMove(std::max(readAttrFloat(element, "MaxMove"), 100.0f));
        // MaxMove above was raised to at least 100: 40 becomes 100, 150 stays. ClickTime is passed
        // on as read.
        click->setClickTime(readAttrInt(element, "ClickTime"));
    }
}

bool ClickNodeConverter::isName(const char* name, const char* role) {
    return std::strcmp(name, role) == 0 || (name[0] == '#' && std::strcmp(name + 1, role) == 0);
}

bool ClickNodeConverter::takeNamedChild(ClickNode* node, const char* name, engine::Node* child) {
    // Saved and put back below, so the child keeps its own anchor whatever the image setter does
    // to it.
    const engine::Point anchor = child->getAnchorPoint();
    if (isName(name, "normal")) {
        // The node likewise keeps its size when the normal image is set.
        const engine::Size size = node->getContentSize();
        node->setNormalImage(child);
        node->setContentSize(size);
    } else if (isName(name, "pressed")) {
        node->setSelectedImage(child);
    } else if (isName(name, "invalid")) {
        node->setDisabledImage(child);
    } else {
        return false;
    }
    child->setAnchorPoint(anchor);
    return true;
}

void ClickNodeConverter::onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                                        engine::Ref* childObject, NodeSet* nodeSet) {
    auto* node = dynamic_cast<ClickNode*>(object);
    auto* child = dynamic_cast<engine::Node*>(childObject);
    if (node && child && childElement) {
        const char* name = readAttrString(childElement, "Name");
        // A taken child must not reach the base handling as well.
        if (takeNamedChild(node, name, child)) return;
    }
    TouchNodeConverter::onChildCreated(element, object, childElement, childObject, nodeSet);
}

} // namespace elf
