#pragma once
#include "Extends/converter/ElfNodeConverter.h"

namespace elf {

// Bezier curves: precision, line, progress and the four control points (scaled).
class BezierNodeConvertet : public ElfNodeConverter {
public:
    BezierNodeConvertet();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;
};

} // namespace elf
