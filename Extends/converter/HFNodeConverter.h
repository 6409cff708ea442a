#pragma once
#include "Extends/converter/TouchNodeConverter.h"

namespace elf {

// "HFNode": hold, scale, timing and grab settings; its seats, finger binder
// and current seat are looked up by name once the whole document is built.
class HFNodeConverter : public TouchNodeConverter {
public:
    HFNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    void traversAgain(TiXmlElement* element, NodeSet* nodeSet) override;
};

// "STNode": a seat; its occupant is looked up by name in the second pass.
class STNodeConverter : public ElfNodeConverter {
public:
    STNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    void traversAgain(TiXmlElement* element, NodeSet* nodeSet) override;
};

} // namespace elf
