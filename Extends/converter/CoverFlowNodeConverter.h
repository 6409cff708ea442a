#pragma once
#include "Extends/converter/Elf3DNodeConverter.h"

namespace elf {

// "CoverFlowNode": slide settings and the card layout by slot, then the
// "Elf3DNode" attributes.
class CoverFlowNodeConverter : public Elf3DNodeConverter {
public:
    CoverFlowNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
    // Five numbers "c,fb,fa,sb,sa" into out (each times scale); the ones that
    // do not read are 0 and, when the text is there, logged.
    static void readFOS(const TiXmlElement* element, const char* name, float scale, float out[5]);
};

} // namespace elf
