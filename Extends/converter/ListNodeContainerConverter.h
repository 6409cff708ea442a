/*
 * Declares a linear layout converter that also registers the node it creates as the parent list's
 * container.
 */
#pragma once
#include "Extends/converter/LinearLayoutNodeConverter.h"

namespace elf {

class ListNodeContainerConverter : public LinearLayoutNodeConverter {
public:
    ListNodeContainerConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
};

} // namespace elf
