#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// The RenderNode element builds an ElfRenderTexture of its Size.
class RenderNodeConverter : public ElfNodeConverter {
public:
    RenderNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
