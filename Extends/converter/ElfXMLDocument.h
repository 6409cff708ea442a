#pragma once
#include "engine/base/Ref.h"

class TiXmlDocument;

namespace elf {

// A parsed layout document handed to scripts; owns it and deletes it with itself.
class ElfXMLDocument : public engine::Ref {
public:
    // Takes ownership; null gives null.
    static ElfXMLDocument* create(TiXmlDocument* document);
    ~ElfXMLDocument() override;

    TiXmlDocument* getDocument() const { return _document; }

private:
    explicit ElfXMLDocument(TiXmlDocument* document) : _document(document) {}
    TiXmlDocument* _document;
};

} // namespace elf
