/*
 * Creates MapNode objects, sets their three rates and lets TouchNodeConverter read the rest. As
 * children are built, one whose Name is "#container" becomes the map's container.
 */
#include "Extends/converter/MapNodeConverter.h"
#include "Extends/node/MapNode.h"
#include <tinyxml.h>
#include <cstring>

using namespace engine;

namespace elf {

MapNodeConverter::MapNodeConverter() { setLabel("MapNode"); }

Node* MapNodeConverter::createNode(TiXmlElement*, Ref*, NodeSet*) { return MapNode::create(); }

void MapNodeConverter::setNodeProperty(TiXmlElement* element, Node* node, NodeSet* nodeSet) {
    auto* map = dynamic_cast<MapNode*>(node);
    if (element && map) {
        map->setSlipRate(readAttrFloat(element, "SlipRate"));
        map->setSpeedRate(readAttrFloat(element, "SpeedRate"));
        map->setReboundRate(readAttrFloat(element, "ReboundRate"));
    }
    TouchNodeConverter::setNodeProperty(element, node, nodeSet);
}

void MapNodeConverter::onChildCreated(TiXmlElement* element, Ref* object, TiXmlElement* childElement, Ref* childObject,
                                      NodeSet* nodeSet) {
    // The base step comes first, so its own handling of the child is over before the map takes it
    // as container.
    TouchNodeConverter::onChildCreated(element, object, childElement, childObject, nodeSet);
    auto* map = dynamic_cast<MapNode*>(object);
    auto* child = dynamic_cast<Node*>(childObject);
    // TinyXML matches attribute names by case, so a lower-case "name" does not count here. A
    // missing attribute gives null, which must not reach strcmp.
    const char* name = childElement ? childElement->Attribute("Name") : nullptr;
    if (map && child && name && std::strcmp(name, "#container") == 0) map->setMapContainer(child);
}

} // namespace elf
