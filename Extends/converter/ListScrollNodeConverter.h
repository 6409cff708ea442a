/*
 * Declares the converter for list scroll bars, which extends the bar converter with two points and
 * a link to the parent list.
 */
#pragma once
#include "Extends/converter/BarNodeConverter.h"

namespace elf {

class ListScrollNodeConverter : public BarNodeConverter {
public:
    ListScrollNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
