#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// ParticleNode: ParticlePlist (the description) and ParticleResid (a picture
// file through the texture cache); emitting from the node's own place.
class ParticleNodeConverter : public ElfNodeConverter {
public:
    ParticleNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
