#pragma once
#include "Extends/converter/BasicNodeConverter.h"

namespace elf {

// Reads the spacing and mode when it creates the node and lays the node out
// once all its children are built.
class LayoutNodeConverter : public BasicNodeConverter {
public:
    LayoutNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void onAllChildsCreated(TiXmlElement* element, engine::Ref* object, engine::Array* childObjects,
                            NodeSet* nodeSet) override;
};

} // namespace elf
