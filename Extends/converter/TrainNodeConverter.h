#pragma once
#include "Extends/converter/ClipNodeConverter.h"

#include <string>
#include <vector>

namespace elf {

class TrainNodeConverter : public ClipNodeConverter {
public:
    static constexpr size_t kMaxResidLength = 799;

    TrainNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;

    // The resids of a "{a}{b}..." text, in order. A group still open at the
    // end is dropped; one longer than kMaxResidLength is refused (logged).
    static std::vector<std::string> parseResidArray(const char* text);
};

} // namespace elf
