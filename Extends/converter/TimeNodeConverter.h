#pragma once
#include "Extends/converter/LabelNodeConverter.h"

namespace elf {

class TimeNodeConverter : public LabelNodeConverter {
public:
    TimeNodeConverter();
    engine::Node* createNode(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    void setNodeProperty(TiXmlElement* element, engine::Node* node, NodeSet* nodeSet) override;

    // A layout name of the time formats; any other word gives Hour99Minute (9).
    static int timeFormat(const char* word);
    static bool isTimeFormatWord(const char* word);
};

} // namespace elf
