#pragma once

class TiXmlElement;

namespace engine {
class Array;
class Ref;
} // namespace engine

namespace elf {

class NodeSet;

// Builds the object of one element name. Converters are registered once with
// XMLFactory and live as long as the process, so they are never deleted
// through this interface.
class IXMLDataConverter {
public:
    virtual engine::Ref* elementToData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) = 0;
    virtual const char* toLabel() = 0;
    virtual void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                                engine::Ref* childObject, NodeSet* nodeSet) = 0;
    // childObjects are in document order, without templates and failed children.
    virtual void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                                    NodeSet* nodeSet) = 0;
    // Runs after the whole document is built, so names defined later resolve.
    virtual void traversAgain(TiXmlElement* element, NodeSet* nodeSet) = 0;

protected:
    ~IXMLDataConverter() = default;
};

} // namespace elf
