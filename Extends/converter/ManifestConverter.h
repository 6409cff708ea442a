#pragma once
#include "Extends/converter/AbstractXMLDataConverter.h"
#include "engine/base/Ref.h"

namespace elf {

// The root of a screen document: an ElfLayer (or an ElfScene when the
// factory's switch says so) filed as "#screen" and named after the document.
class ManifestConverter : public engine::Ref, public AbstractXMLDataConverter {
public:
    ManifestConverter();

    engine::Ref* createData(TiXmlElement* element, engine::Ref* parentObject, NodeSet* nodeSet) override;
    // Children keep their own z-order and tag and stay in document order.
    void onChildCreated(TiXmlElement* element, engine::Ref* object, TiXmlElement* childElement,
                        engine::Ref* childObject, NodeSet* nodeSet) override;
};

} // namespace elf
