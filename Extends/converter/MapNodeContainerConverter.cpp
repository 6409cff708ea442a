/*
 * Creates a MapContainerNode and, if the parent object is a MapNode, registers it there as the
 * map's container.
 */
#include "Extends/converter/MapNodeContainerConverter.h"
#include "Extends/node/MapNode.h"

using namespace engine;

namespace elf {

MapNodeContainerConverter::MapNodeContainerConverter() { setLabel("MapContainerNode"); }

Node* MapNodeContainerConverter::createNode(TiXmlElement*, Ref* parentObject, NodeSet*) {
    MapContainerNode* node = MapContainerNode::create();
    // Under another parent the node is returned without being registered.
    if (auto* map = dynamic_cast<MapNode*>(parentObject)) map->setMapContainer(node);
    return node;
}

} // namespace elf
