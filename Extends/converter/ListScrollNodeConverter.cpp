/*
 * Creates scroll bars, attaches a bar to the list it is built in, and sets its first and last
 * points in scaled coordinates.
 */
#include "Extends/converter/ListScrollNodeConverter.h"
#include "Extends/converter/XMLFactory.h"
#include "Extends/node/ListNode.h"
#include "Extends/node/ListScrollNode.h"

using namespace engine;

namespace elf {

ListScrollNodeConverter::ListScrollNodeConverter() { setLabel("ListScrollNode"); }

Node* ListScrollNodeConverter::createNode(TiXmlElement*, Ref* parentObject, NodeSet*) {
    ListScrollNode* bar = ListScrollNode::create();
    // A bar inside a list is that list's position bar.
    if (auto* list = dynamic_cast<ListNode*>(parentObject)) list->setScrollBar(bar);
    return bar;
}

void ListScrollNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    // The base converter runs before the null checks, so the general bar attributes are handled
    // even if the points below are skipped.
    BarNodeConverter::setNodeProperty(element, node, nodeSet);
    auto* bar = dynamic_cast<ListScrollNode*>(node);
    if (!element || !bar) return;
    const float scale = XMLFactory::getConvertScaleFactor();
    Point first, last;
    readAttrPoint(element, "FirstPoint", first);
    readAttrPoint(element, "LastPoint", last);
    // Both coordinates take the same factor: a FirstPoint of 10,20 at a scale of 2 is set as
    // 20,40.
    bar->setFirstPoint(first.x * scale, first.y * scale);
    bar->setLastPoint(last.x * scale, last.y * scale);
}

} // namespace elf
