/*
 * Converts between UTF-8 bytes and UTF-32 code points. Decoding goes through next(), which
 * toUtf32() and prefix() call until the bytes or the count run out. Encoding goes through
 * append(), which fromUtf32() calls for each code point. The only state carried from call to call
 * is the position the caller holds.
 */
#include "engine/text/Utf8.h"

namespace engine {
namespace utf8 {

// pos must be below s.size() on entry, as the loops here ensure.
char32_t next(const std::string& s, size_t& pos) {
    const size_t n = s.size();
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    int extra;
    char32_t cp;
    char32_t min;
    // min is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
    else { ++pos; return kReplacement; }
    if (pos + size_t(extra) >= n) { ++pos; return kReplacement; }
    for (int i = 1; i <= extra; ++i) {
        unsigned char cc = static_cast<unsigned char>(s[pos + i]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded in its own
        // right.
        if ((cc & 0xC0) != 0x80) { ++pos; return kReplacement; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return kReplacement; }
    pos += size_t(extra) + 1;
    return cp;
}

std::u32string toUtf32(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) out.push_back(next(s, pos));
    return out;
}

void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string fromUtf32(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) append(out, cp);
    return out;
}

size_t length(const std::string& s) {
    size_t n = 0;
    // Agrees with the number of next() calls for well-formed text only: a stray 80 adds nothing
    // here but yields one U+FFFD there.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string prefix(const std::string& s, size_t count) {
    size_t pos = 0;
    while (pos < s.size() && count > 0) {
        next(s, pos);
        --count;
    }
    return s.substr(0, pos);
}

} // namespace utf8
} // namespace engine
