/*
 * Declares the converter for map elements, which adds three rates to the touch node settings and
 * watches the children for the one that serves as container.
 */
#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

class MapNodeConverter : public TouchNodeConverter {
public:
    MapNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    // The child named "#container" is the content that moves.
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
};

} // namespace elf
