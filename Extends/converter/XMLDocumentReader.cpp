/*
 * Cleans up the text of a layout, checks it and hands it to TinyXML. The line ends are folded
 * before the preparation step, which can refuse the text or find it blank, so TinyXML is reached
 * only by text that passed. Failures of each kind go through one local helper that reports them
 * and gives back null.
 */
#include "Extends/converter/XMLDocumentReader.h"
#include "engine/base/Log.h"
#include "engine/platform/XmlText.h"

#include <cctype>
#include <cstring>

#include <tinyxml.h>

namespace elf {

namespace {

using engine::xmltext::Prepared;
using engine::xmltext::prepare;

} // namespace

// Works on a length, not on a terminating NUL, so the look past a carriage return is guarded by
// the end pointer. "a\r\nb\rc" becomes "a\nb\nc".
std::string XMLDocumentReader::normalizeLineEnds(const char* data, size_t len) {
    std::string text;
    text.reserve(len);
    const char* p = data;
    const char* end = data + len;
    while (p < end) {
        // Whole runs between carriage returns are copied at once.
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        if (!cr) {
            text.append(p, size_t(end - p));
            break;
        }
        text.append(p, size_t(cr - p));
        text += '\n';
        p = cr + 1;
        if (p < end && *p == '\n') ++p;
    }
    return text;
}

TiXmlDocument* XMLDocumentReader::parse(const char* data, size_t len, const std::string& name, Failure* failure) {
    auto fail = [&](const std::string& message, int row) -> TiXmlDocument* {
        if (failure) {
            failure->message = message;
            failure->row = row;
        } else if (row > 0) {
            engine::log("layout %s: %s at row %d", name.c_str(), message.c_str(), row);
        } else {
            engine::log("layout %s: %s", name.c_str(), message.c_str());
        }
        return nullptr;
    };
    // The parser reads a C string: the text ends at its first NUL.
    if (data) len = strnlen(data, len);
    Prepared prepared;
    if (data && len > 0) prepared = prepare(normalizeLineEnds(data, len), kMaxDepth);
    if (!prepared.refused.empty()) return fail("refused, " + prepared.refused, 0);
    if (prepared.blank) {
        if (!failure) engine::log("TIXML_ERROR_DOCUMENT_EMPTY");
        return fail("nothing to read", 0);
    }
    auto* doc = new TiXmlDocument(name.c_str());
    doc->Parse(prepared.text.c_str(), nullptr, prepared.encoding);
    if (doc->Error()) {
        // Message and row are taken before the delete, because the description lives inside the
        // document.
        std::string message = doc->ErrorDesc();
        int row = doc->ErrorRow();
        delete doc;
        // A parse error is given at least row 1, since 0 means a failure without a place in the
        // text.
        return fail(message, row > 0 ? row : 1);
    }
    // Text holding only comments or a declaration parses without an error and still has no root
    // element.
    if (!doc->RootElement()) {
        delete doc;
        return fail("no root element", 0);
    }
    return doc;
}

} // namespace elf
