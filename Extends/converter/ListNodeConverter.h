/*
 * Declares the converter for list elements, which creates a ListNode and adds list settings to
 * those of the touch node converter.
 */
#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

class ListNodeConverter : public TouchNodeConverter {
public:
    ListNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
