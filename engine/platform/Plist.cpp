/*
 * Turns XML property lists into trees of engine containers and strings, and writes such trees back
 * as XML. Reading goes through parse: line ends and broken UTF-8 are fixed in a private copy, the
 * nesting is measured on that text, TinyXML builds a document, and Reader walks it into
 * Dictionary, Array and String objects. Writing goes through toXml, which appends the whole tree
 * to one string before a file is touched. Both directions count <plist> as depth 1 and stop beyond
 * kMaxDepth. TinyXML's global whitespace switch is shared state, so it is changed only under
 * parseMutex.
 */
#include "engine/platform/Plist.h"
#include "engine/platform/XmlText.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <tinyxml.h>

namespace engine {

namespace {

// The container expected directly under <plist>. parse returns null on a mismatch, which is what
// makes the static_casts in the public readers valid.
enum class Root { Dict, Array };

// Bytes from 0x7f up count as letters to TinyXML (it cannot classify UTF-8).
bool isNameStart(unsigned char c) { return (c < 0x7f && std::isalpha(c)) || c == '_' || c >= 0x7f; }

// First match of token in [p, end), or null. It works on pointers and lengths, so a zero byte in
// the text does not stop the search.
const char* findText(const char* p, const char* end, const char* token) {
    size_t n = std::strlen(token);
    for (; p + n <= end; ++p)
        if (std::memcmp(p, token, n) == 0) return p;
    return nullptr;
}

// TinyXML parses nested elements recursively, so a hostile document could
// exhaust the stack. This scan measures the nesting first, tokenising so that
// it can only over-count: every tag ends at its first '>'. Where TinyXML could
// end a tag elsewhere it is made not to: a '>' inside a quoted attribute value
// refuses the document, and processing instructions (the XML declaration
// included, which TinyXML half-parses) are blanked out; the encoding is given
// to the parser directly. Returns why the text was refused, or "".
std::string prepareForParser(std::string& text, int limit) {
    // Needs a non-empty text; parse has already turned away zero-length input. The text is edited
    // in place and keeps its length, so these pointers stay valid throughout.
    char* const begin = &text[0];
    const char* const end = begin + text.size();
    char* p = begin;
    int depth = 0;
    while (p < end) {
        p = static_cast<char*>(std::memchr(p, '<', size_t(end - p)));
        if (!p) break;
        const size_t left = size_t(end - p);
        if (left >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            // The search starts after the four opening characters so that their dashes cannot
            // serve as the end: in "<!-->" no terminator is found.
            const char* close = findText(p + 4, end, "-->");
            if (!close) break;
            p = const_cast<char*>(close) + 3;
            continue;
        }
        if (left >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
            // Markup inside CDATA is plain text, so it is stepped over and does not count towards
            // the depth.
            const char* close = findText(p + 9, end, "]]>");
            if (!close) break;
            p = const_cast<char*>(close) + 3;
            continue;
        }
        char* close = static_cast<char*>(std::memchr(p, '>', left));
        char* stop = close ? close + 1 : const_cast<char*>(end);
        if (left >= 2 && p[1] == '?') {
            for (char* q = p; q < stop; ++q)
                if (*q != '\n') *q = ' '; // newlines stay so error rows still match the file
        } else if (left >= 2 && p[1] == '/') {
            if (depth > 0) --depth; // at the top TinyXML does not take it for an end tag
        } else if (left >= 2 && isNameStart(static_cast<unsigned char>(p[1]))) {
            // The tag is cut at its first '>'. A quote still open there means that '>' belongs to
            // an attribute value, as in <a b="x>y">, and the real end of the tag lies further on.
            char quote = 0;
            for (const char* q = p + 1; q < stop; ++q) {
                if (quote) {
                    if (*q == quote) quote = 0;
                } else if (*q == '"' || *q == '\'') {
                    quote = *q;
                }
            }
            if (quote) return "'>' inside an attribute value";
            // A self-closing tag leaves the depth alone. For <plist><array><true/> the count goes
            // 1, 2 and stays 2; with a limit of 256, the 257th open element is refused.
            if ((!close || close[-1] != '/') && ++depth > limit)
                return "nesting deeper than " + std::to_string(limit);
        }
        p = stop;
    }
    return std::string();
}

// Joins the direct text children only. CDATA sections are text nodes too, so a<![CDATA[b]]>c gives
// "abc", while comments and child elements add nothing.
std::string elementText(const TiXmlElement* e) {
    std::string s;
    for (const TiXmlNode* n = e->FirstChild(); n; n = n->NextSibling())
        if (const TiXmlText* t = n->ToText()) s += t->ValueStr();
    return s;
}

// Strips the outer whitespace only: " 42\n" has b = 1 and e = 2, giving "42". Line breaks inside a
// <data> block stay.
std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Walks the parsed document for one parse call. name is a reference, so the string passed in must
// outlive the Reader.
struct Reader {
    const std::string& name;
    // Tells a failure from a skipped element, since value returns null for both. Once set it stays
    // set: the loops stop and each enclosing container returns null.
    bool failed = false;

    // Null when the element is skipped (unknown type) or on failure.
    Ref* value(const TiXmlElement* e, int depth) {
        if (depth > Plist::kMaxDepth) {
            log("Plist(%s): nesting deeper than %d at row %d", name.c_str(), Plist::kMaxDepth, e->Row());
            failed = true;
            return nullptr;
        }
        const std::string& tag = e->ValueStr();
        if (tag == "dict") return dict(e, depth);
        if (tag == "array") return array(e, depth);
        // String text is kept exactly, outer whitespace included; the scalars below are trimmed.
        if (tag == "string") return String::create(elementText(e));
        if (tag == "integer" || tag == "real" || tag == "date" || tag == "data")
            return String::create(trimmed(elementText(e)));
        if (tag == "true") return String::create("true");
        if (tag == "false") return String::create("false");
        log("Plist(%s): unknown element <%s> at row %d skipped", name.c_str(), tag.c_str(), e->Row());
        return nullptr;
    }

    // Walks the children as key and value pairs. An element that does not fit is logged and
    // dropped, and the remaining pairs are still read.
    Dictionary* dict(const TiXmlElement* e, int depth) {
        Dictionary* d = Dictionary::create();
        for (const TiXmlElement* k = e->FirstChildElement(); k && !failed; k = k->NextSiblingElement()) {
            if (k->ValueStr() != "key") {
                log("Plist(%s): <%s> without a <key> at row %d skipped", name.c_str(), k->Value(), k->Row());
                continue;
            }
            const TiXmlElement* v = k->NextSiblingElement();
            // k is not advanced past v here, so the second of two adjacent keys gets its own turn:
            // <key>a</key><key>b</key><true/> drops a and stores b as "true".
            if (!v || v->ValueStr() == "key") {
                log("Plist(%s): key \"%s\" without a value at row %d", name.c_str(), elementText(k).c_str(), k->Row());
                continue;
            }
            if (Ref* obj = value(v, depth + 1)) d->setObject(obj, elementText(k));
            // Moves onto the value, so that the loop step lands on the next key.
            k = v;
        }
        return failed ? nullptr : d;
    }

    // A skipped element leaves no gap, so the elements after it move down one index.
    Array* array(const TiXmlElement* e, int depth) {
        Array* a = Array::create();
        for (const TiXmlElement* c = e->FirstChildElement(); c && !failed; c = c->NextSiblingElement())
            if (Ref* obj = value(c, depth + 1)) a->addObject(obj);
        return failed ? nullptr : a;
    }
};

// A function-local static is initialised once even when several threads make the first call.
std::mutex& parseMutex() {
    static std::mutex m;
    return m;
}

// Returns a Dictionary for Root::Dict, an Array for Root::Array, or null. The input is copied
// first, so the caller's buffer is not changed.
Ref* parse(const void* data, size_t len, const std::string& name, Root root) {
    const char* rootName = root == Root::Dict ? "dict" : "array";
    if (!data || len == 0) {
        log("Plist(%s): no data", name.c_str());
        return nullptr;
    }
    // XML line ends are LF; TinyXML only folds CRLF when it loads files itself.
    std::string text;
    text.reserve(len);
    const char* src = static_cast<const char*>(data);
    for (size_t i = 0; i < len; ++i) {
        if (src[i] == '\r') {
            text += '\n';
            // Takes the LF of a CRLF pair along with its CR; a lone CR becomes an LF as well.
            // "a\r\n\rb" ends up as "a\n\nb".
            if (i + 1 < len && src[i + 1] == '\n') ++i;
        } else {
            text += src[i];
        }
    }
    // Must come before the depth scan, which has to measure the same bytes the parser will read.
    xmltext::repairBrokenUtf8(text);
    std::string refused = prepareForParser(text, Plist::kMaxDepth);
    if (!refused.empty()) {
        log("Plist(%s): refused, %s", name.c_str(), refused.c_str());
        return nullptr;
    }

    TiXmlDocument doc;
    {
        // Whitespace in <string> is content. The switch is TinyXML-global, so
        // parses are serialised and the previous setting restored.
        std::lock_guard<std::mutex> lock(parseMutex());
        bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
        TiXmlBase::SetCondenseWhiteSpace(false);
        doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // Restored before the error check, so that a malformed document cannot leave the global
        // switch changed.
        TiXmlBase::SetCondenseWhiteSpace(condensed);
    }
    if (doc.Error()) {
        log("Plist(%s): %s at row %d, column %d", name.c_str(), doc.ErrorDesc(), doc.ErrorRow(), doc.ErrorCol());
        return nullptr;
    }
    const TiXmlElement* plist = doc.RootElement();
    // Only the first element inside <plist> counts as the root; siblings after it are not looked
    // at.
    const TiXmlElement* top = plist && plist->ValueStr() == "plist" ? plist->FirstChildElement() : nullptr;
    if (!top || top->ValueStr() != rootName) {
        log("Plist(%s): root is not <plist><%s> (row %d)", name.c_str(), rootName,
            top ? top->Row() : (plist ? plist->Row() : 0));
        return nullptr;
    }
    Reader reader{name};
    // Starts at depth 2 because <plist> is level 1, in step with prepareForParser. The casts give
    // both branches of the conditional one type.
    return root == Root::Dict ? static_cast<Ref*>(reader.dict(top, 2)) : static_cast<Ref*>(reader.array(top, 2));
}

// The path doubles as the name in log lines. An empty file that reads successfully is reported by
// parse as having no data.
Ref* parseFile(const std::string& path, Root root) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getFileData(path, bytes)) {
        log("Plist(%s): cannot read the file", path.c_str());
        return nullptr;
    }
    return parse(bytes.data(), bytes.size(), path, root);
}

// ---- writing ----

void appendEscaped(std::string& out, const std::string& s) {
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // fall into the control character branch. Quotes need no escape because the result is only
    // used as element text, not in attributes.
    for (unsigned char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // A carriage return is written as &#xD; because a raw one would be folded to LF when
            // read back. The longest form, such as &#x1F;, takes 7 bytes with its terminator.
            if (c < 0x20 && c != '\t' && c != '\n') {
                char buf[8];
                std::snprintf(buf, sizeof buf, "&#x%X;", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

// The text sits tight between the tags, since padding would become part of a <string>. tag is
// written unescaped, so it must be a plain element name.
void appendElement(std::string& out, int indent, const char* tag, const std::string& text) {
    out.append(size_t(indent), '\t');
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += tag;
    out += ">\n";
}

// Must list the same types as appendValue, which writes nothing and still returns true for others;
// a key would then stand without its value. Null gives false, so null entries are skipped.
bool hasPlistForm(Ref* v) {
    return dynamic_cast<String*>(v) || dynamic_cast<Bool*>(v) || dynamic_cast<Integer*>(v) ||
           dynamic_cast<Float*>(v) || dynamic_cast<Double*>(v) || dynamic_cast<Dictionary*>(v) ||
           dynamic_cast<Array*>(v);
}

// Appends one value and, recursively, its contents. On false, out holds a partial document, which
// toXml throws away.
bool appendValue(std::string& out, Ref* v, int indent, int depth) {
    if (depth > Plist::kMaxDepth) {
        log("Plist: nesting deeper than %d (a container holding itself?)", Plist::kMaxDepth);
        return false;
    }
    char num[40];
    if (auto* s = dynamic_cast<String*>(v)) {
        appendElement(out, indent, "string", s->str());
    } else if (auto* b = dynamic_cast<Bool*>(v)) {
        out.append(size_t(indent), '\t');
        out += b->getValue() ? "<true/>\n" : "<false/>\n";
    } else if (auto* i = dynamic_cast<Integer*>(v)) {
        appendElement(out, indent, "integer", std::to_string(i->getValue()));
    } else if (auto* f = dynamic_cast<Float*>(v)) {
        // Nine significant digits are enough to read back the same float: 0.1f is written as
        // 0.100000001. A double needs the seventeen used below.
        std::snprintf(num, sizeof num, "%.9g", static_cast<double>(f->getValue()));
        appendElement(out, indent, "real", num);
    } else if (auto* d = dynamic_cast<Double*>(v)) {
        std::snprintf(num, sizeof num, "%.17g", d->getValue());
        appendElement(out, indent, "real", num);
    } else if (auto* dict = dynamic_cast<Dictionary*>(v)) {
        out.append(size_t(indent), '\t');
        out += "<dict>\n";
        for (auto& e : dict->entries()) {
            // Checked before the key is written, so that a skipped value takes its key with it.
            if (!hasPlistForm(e.value.get())) {
                log("Plist: value of key \"%s\" has no plist form, skipped", e.key.c_str());
                continue;
            }
            appendElement(out, indent + 1, "key", e.key);
            if (!appendValue(out, e.value.get(), indent + 1, depth + 1)) return false;
        }
        out.append(size_t(indent), '\t');
        out += "</dict>\n";
    } else if (auto* arr = dynamic_cast<Array*>(v)) {
        out.append(size_t(indent), '\t');
        out += "<array>\n";
        for (auto& e : *arr) {
            if (!hasPlistForm(e.get())) {
                log("Plist: an array element has no plist form, skipped");
                continue;
            }
            if (!appendValue(out, e.get(), indent + 1, depth + 1)) return false;
        }
        out.append(size_t(indent), '\t');
        out += "</array>\n";
    }
    return true;
}

} // namespace

Dictionary* Plist::dictionaryWithContentsOfFile(const std::string& path) {
    return static_cast<Dictionary*>(parseFile(path, Root::Dict));
}

Array* Plist::arrayWithContentsOfFile(const std::string& path) {
    return static_cast<Array*>(parseFile(path, Root::Array));
}

Dictionary* Plist::dictionaryWithData(const void* data, size_t len, const std::string& nameForLog) {
    return static_cast<Dictionary*>(parse(data, len, nameForLog, Root::Dict));
}

Array* Plist::arrayWithData(const void* data, size_t len, const std::string& nameForLog) {
    return static_cast<Array*>(parse(data, len, nameForLog, Root::Array));
}

// On false, out is empty, whatever it held before.
bool Plist::toXml(Ref* root, std::string& out) {
    out.clear();
    // A null root fails both casts and is refused here too.
    if (!dynamic_cast<Dictionary*>(root) && !dynamic_cast<Array*>(root)) {
        log("Plist: the root must be a dictionary or an array");
        return false;
    }
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          "<plist version=\"1.0\">\n";
    // Depth 2 matches the reader, so the writer's nesting limit is the one that applies when the
    // text is parsed again.
    if (!appendValue(out, root, 0, 2)) {
        out.clear();
        return false;
    }
    out += "</plist>\n";
    return true;
}

// The XML is complete before the file is opened for writing, so a tree that cannot be written
// leaves an existing file as it was.
static bool writeRoot(Ref* root, const std::string& path) {
    std::string xml;
    if (!Plist::toXml(root, xml)) {
        log("Plist: writing %s failed", path.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeStringToFile(path, xml);
}

bool Plist::writeToFile(Dictionary* dict, const std::string& path) { return writeRoot(dict, path); }
bool Plist::writeToFile(Array* array, const std::string& path) { return writeRoot(array, path); }

} // namespace engine
