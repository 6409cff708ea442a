#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

class Elf3DNode;

// 3D nodes: depth ordering and test, the camera, the turns about x and y and
// the scale along z, then the attributes every framework node reads.
class Elf3DNodeConverter : public ElfNodeConverter {
public:
    Elf3DNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;

protected:
    // eye, centre and up as read (already scaled); sets the node's camera.
    virtual void applyCamera(Elf3DNode* node, float eye[3], float centre[3], float up[3]);
};

} // namespace elf
