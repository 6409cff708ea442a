#pragma once
#include <string>
#include <tinyxml.h>

namespace engine {
namespace xmltext {

// TinyXML steps over a UTF-8 character by the length its lead byte announces,
// so a sequence cut short at the end of the text carries it past the
// terminator, and one cut short inside swallows the bytes after it. Bytes that
// do not form a whole sequence become '?'.
void repairBrokenUtf8(std::string& s);

// Text made safe to hand to TinyXML.
struct Prepared {
    std::string text;
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    std::string refused; // why the text is not handed to the parser
    bool blank = true;   // nothing but white space
};

// Rewrites the text so that every tag ends at its first '>' (a '>' inside a
// quoted attribute value becomes "&gt;", which TinyXML reads back as '>'), and
// blanks processing instructions after taking the encoding from a leading
// declaration (a UTF-8 byte-order mark also gives UTF-8). With tags ending
// where this scan ends them, counting start and end tags can only over-count
// TinyXML's nesting, so the depth limit holds against hostile documents, whose
// nesting would otherwise exhaust the stack. UTF-8 text is repaired as above.
Prepared prepare(const std::string& in, int depthLimit);

} // namespace xmltext
} // namespace engine
