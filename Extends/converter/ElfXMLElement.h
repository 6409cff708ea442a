#pragma once
#include "Extends/converter/ElfXMLDocument.h"
#include "engine/base/RefPtr.h"

class TiXmlElement;

namespace elf {

// One element of a parsed document, for scripts. An element taken from an
// ElfXMLDocument keeps that document alive, so a script holding only the
// element never reads freed memory; one made from a bare element is valid only
// while its document lives.
class ElfXMLElement : public engine::Ref {
public:
    // Null element gives null.
    static ElfXMLElement* create(TiXmlElement* element, ElfXMLDocument* owner = nullptr);

    TiXmlElement* getElement() const { return _element; }
    ElfXMLDocument* getOwner() const { return _owner.get(); }

private:
    ElfXMLElement(TiXmlElement* element, ElfXMLDocument* owner) : _element(element), _owner(owner) {}
    TiXmlElement* _element; // belongs to its document
    engine::RefPtr<ElfXMLDocument> _owner;
};

} // namespace elf
