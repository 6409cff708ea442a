#pragma once
#include <cstddef>
#include <string>

class TiXmlDocument;

namespace elf {

// Turns the bytes of a layout document into a parsed TinyXML document: line
// ends folded to LF, the encoding taken from a byte-order mark or the XML
// declaration, nesting bounded before TinyXML (which recurses per level) sees
// the text. Failures log one line with the document's name (and the row where
// the parser gives one) and return null.
class XMLDocumentReader {
public:
    // Deeper documents are refused; the build passes use the same bound.
    static constexpr int kMaxDepth = 256;

    struct Failure {
        std::string message;
        int row = 0; // 0 when the failure has no place in the text
    };

    // The result is owned by the caller; its Value() is name. With failure
    // given, a failure is reported there instead of the log.
    static TiXmlDocument* parse(const char* data, size_t len, const std::string& name, Failure* failure = nullptr);

    // CR LF and lone CR become LF.
    static std::string normalizeLineEnds(const char* data, size_t len);
};

} // namespace elf
