/*
 * Declares the converter that makes a hold node and adds its own two settings to the touch ones.
 */
#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

// "HoldNode": a press-and-hold area.
class HoldNodeConverter : public TouchNodeConverter {
public:
    HoldNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
