#pragma once
#include "Extends/converter/Elf3DNodeConverter.h"

namespace elf {

// Perspective layers: the perspective, then what a 3D node reads. Cameras of
// layers are written for a 1136 × 640 design and are moved to the window's
// centre.
class Elf3DLayerConverter : public Elf3DNodeConverter {
public:
    Elf3DLayerConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;

protected:
    void applyCamera(Elf3DNode* node, float eye[3], float centre[3], float up[3]) override;
};

} // namespace elf
