/*
 * Wraps an element in an autoreleased object, optionally holding a reference to its document.
 */
#include "Extends/converter/ElfXMLElement.h"

namespace elf {

ElfXMLElement* ElfXMLElement::create(TiXmlElement* element, ElfXMLDocument* owner) {
    if (!element) return nullptr;
    return engine::autoreleased(new ElfXMLElement(element, owner));
}

} // namespace elf
