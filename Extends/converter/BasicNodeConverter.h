#pragma once
#include "Extends/converter/AbstractXMLDataConverter.h"

namespace engine {
class Node;
}

namespace elf {

// Base of every node converter: creates the node, reads the attributes every
// node element shares, attaches children with their own z-order and sorts
// them once all are there.
class BasicNodeConverter : public AbstractXMLDataConverter {
public:
    explicit BasicNodeConverter(const char* label);

    engine::Ref* createData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setDataProperty(TiXmlElement* element, engine::Ref* object, NodeSet* nodeSet) override;
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
    void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                            NodeSet* nodeSet) override;

    virtual void setLabel(const char* label);
    virtual void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet);
    virtual engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) = 0;
};

} // namespace elf
