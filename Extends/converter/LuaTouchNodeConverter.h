#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

// "LuaTouchNode": only the touch-node and common attributes.
class LuaTouchNodeConverter : public TouchNodeConverter {
public:
    LuaTouchNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
};

} // namespace elf
