/*
 * Wraps a parsed document in a reference-counted object that deletes the document when it is
 * destroyed.
 */
#include "Extends/converter/ElfXMLDocument.h"

#include <tinyxml.h>

namespace elf {

ElfXMLDocument* ElfXMLDocument::create(TiXmlDocument* document) {
    if (!document) return nullptr;
    return engine::autoreleased(new ElfXMLDocument(document));
}

ElfXMLDocument::~ElfXMLDocument() { delete _document; }

} // namespace elf
