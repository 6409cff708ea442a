/*
 * Rewrites XML text so that this scan and TinyXML agree on where each construct ends, and refuses
 * text nested too deeply. prepare() walks the input once, handling one construct per turn: a text
 * run, comment, CDATA section, instruction, start tag or other markup. The encoding found along
 * the way decides whether repairBrokenUtf8() runs over the result at the end.
 */
#include "engine/platform/XmlText.h"

#include <cctype>
#include <cstring>

namespace engine {
namespace xmltext {

void repairBrokenUtf8(std::string& s) {
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Zero marks a byte that cannot start a character: a continuation byte, C0, C1, or
        // anything above F4.
        size_t len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // The length test comes first so that the loop below cannot read past the end.
        bool whole = len > 0 && i + len <= n;
        for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            s[i++] = '?';
            continue;
        }
        i += len;
    }
}

namespace {

// TinyXML counts every byte from 0x7f up as a letter.
bool isNameStart(unsigned char c) { return (c < 0x7f && std::isalpha(c)) || c == '_' || c >= 0x7f; }

// Only the text is folded to lower case, so word must already be lower case.
bool startsWithNoCase(const char* p, const char* end, const char* word) {
    for (; *word; ++word, ++p)
        if (p >= end || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
    return true;
}

// A missing token gives s.size(), which lets callers treat an unclosed construct as running to the
// end of the input.
size_t find(const std::string& s, size_t from, const char* token) {
    size_t at = s.find(token, from);
    return at == std::string::npos ? s.size() : at;
}

// The encoding named by an XML declaration, read the way TinyXML reads it: no
// encoding or a UTF-8 one gives UTF-8, anything else the legacy 8-bit reading.
TiXmlEncoding declaredEncoding(const std::string& decl) {
    const char* p = decl.c_str();
    const char* end = p + decl.size();
    for (; p < end; ++p) {
        if (!startsWithNoCase(p, end, "encoding")) continue;
        p += 8;
        while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (p >= end || *p != '=') return TIXML_ENCODING_UTF8;
        ++p;
        while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (p < end && (*p == '"' || *p == '\'')) ++p;
        // Only the start of the name is compared, in any letter case: "UTF-8" matches, while
        // "ISO-8859-1" falls through to the legacy reading.
        if (startsWithNoCase(p, end, "utf-8") || startsWithNoCase(p, end, "utf8")) return TIXML_ENCODING_UTF8;
        return TIXML_ENCODING_LEGACY;
    }
    return TIXML_ENCODING_UTF8;
}


} // namespace

// At the top of the loop i stands at the start of a construct, and each branch moves it forward by
// at least one byte. When refused is set, text holds only the part scanned so far, so callers must
// test refused before using it.
Prepared prepare(const std::string& in, int limit) {
    Prepared out;
    // The extra room is for '>' in attribute values, each of which grows by three bytes.
    out.text.reserve(in.size() + in.size() / 16);
    size_t i = 0;
    const size_t n = in.size();
    // The mark itself is not copied, and since it settles the encoding, a later declaration is not
    // consulted.
    if (n >= 3 && std::memcmp(in.data(), "\xEF\xBB\xBF", 3) == 0) {
        out.encoding = TIXML_ENCODING_UTF8;
        i = 3;
    }
    int depth = 0;
    bool sawElement = false;
    while (i < n) {
        if (in[i] != '<') {
            // Text up to the next markup, copied as one run.
            const void* lt = std::memchr(in.data() + i, '<', n - i);
            const size_t next = lt ? size_t(static_cast<const char*>(lt) - in.data()) : n;
            for (size_t k = i; out.blank && k < next; ++k)
                if (!std::isspace(static_cast<unsigned char>(in[k]))) out.blank = false;
            out.text.append(in, i, next - i);
            i = next;
            continue;
        }
        out.blank = false;
        const char* p = in.data() + i;
        const size_t left = n - i;
        size_t stop; // one past the construct
        if (left >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            // Comments and CDATA sections are copied whole, so tags written inside them do not
            // touch the depth count.
            stop = find(in, i + 4, "-->");
            stop = stop < n ? stop + 3 : n;
            out.text.append(in, i, stop - i);
        } else if (left >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
            stop = find(in, i + 9, "]]>");
            stop = stop < n ? stop + 3 : n;
            out.text.append(in, i, stop - i);
        } else if (left >= 2 && p[1] == '?') {
            stop = find(in, i, ">");
            stop = stop < n ? stop + 1 : n;
            // Only a declaration ahead of the first element counts, and the first one found wins
            // because it sets the encoding.
            if (!sawElement && out.encoding == TIXML_ENCODING_UNKNOWN && startsWithNoCase(p, p + left, "<?xml"))
                out.encoding = declaredEncoding(in.substr(i, stop - i));
            for (size_t k = i; k < stop; ++k) out.text += in[k] == '\n' ? '\n' : ' '; // rows stay right
        } else if (left >= 2 && isNameStart(static_cast<unsigned char>(p[1]))) {
            sawElement = true;
            char quote = 0;
            size_t k = i;
            size_t run = k; // start of the bytes not yet copied
            for (; k < n; ++k) {
                // A quote hides '>' until the same quote character returns: <a t="x>y"> is written
                // as <a t="x&gt;y"> and counts as one open tag.
                char q = in[k];
                if (quote) {
                    if (q == quote) quote = 0;
                    if (q == '>') {
                        out.text.append(in, run, k - run);
                        out.text += "&gt;";
                        run = k + 1;
                    }
                } else if (q == '"' || q == '\'') {
                    quote = q;
                } else if (q == '>') {
                    break;
                }
            }
            out.text.append(in, run, k - run);
            if (k < n) {
                out.text += '>';
                // A self-closing tag such as <br/> adds no depth. With a limit of 2, <a><b><c> is
                // refused at the third tag. An unclosed tag at the end of the input never gets
                // this far.
                if (in[k - 1] != '/' && ++depth > limit) {
                    out.refused = "nesting deeper than " + std::to_string(limit);
                    return out;
                }
            }
            stop = k < n ? k + 1 : n;
        } else {
            // End tags, DOCTYPE and other markup: TinyXML ends them at the first '>'.
            if (left >= 2 && p[1] == '/' && depth > 0) --depth;
            // A DOCTYPE with inner declarations is therefore cut at the first inner '>', and the
            // remainder is scanned as ordinary text and markup.
            stop = find(in, i, ">");
            stop = stop < n ? stop + 1 : n;
            out.text.append(in, i, stop - i);
        }
        i = stop;
    }
    // In the legacy reading, high bytes are characters in their own right and must stay. Text with
    // neither mark nor declaration remains unknown and is left alone too.
    if (out.encoding == TIXML_ENCODING_UTF8) repairBrokenUtf8(out.text);
    return out;
}


} // namespace xmltext
} // namespace engine
