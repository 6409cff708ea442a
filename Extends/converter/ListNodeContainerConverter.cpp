/*
 * Creates a linear layout node and hands it to the parent ListNode as its container; its
 * properties are read by the inherited converter.
 */
#include "Extends/converter/ListNodeContainerConverter.h"
#include "Extends/node/LinearLayoutNode.h"
#include "Extends/node/ListNode.h"

using namespace engine;

namespace elf {

ListNodeContainerConverter::ListNodeContainerConverter() { setLabel("ListContainerNode"); }

Node* ListNodeContainerConverter::createNode(TiXmlElement* element, Ref* parentObject, NodeSet* nodeSet) {
    Node* node = LinearLayoutNodeConverter::createNode(element, parentObject, nodeSet);
    auto* container = dynamic_cast<LinearLayoutNode*>(node);
    // With no parent, or a parent of another class, the node is still returned but registered
    // nowhere.
    if (auto* list = dynamic_cast<ListNode*>(parentObject)) list->setContainer(container);
    return node;
}

} // namespace elf
