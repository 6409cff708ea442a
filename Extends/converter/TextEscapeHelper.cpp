#include "Extends/converter/TextEscapeHelper.h"

namespace elf {

namespace {

// Left to right, resuming after each replacement, so a replacement never
// takes part in a later match of the same pass.
void replaceAll(std::string& s, const char* from, size_t fromLen, const char* to) {
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = s.find(from, at, fromLen)) != std::string::npos; at = hit + fromLen) {
        out.append(s, at, hit - at);
        out += to;
    }
    if (at == 0) return;
    out.append(s, at, std::string::npos);
    s.swap(out);
}

} // namespace

std::string TextEscapeHelper::unescape(const char* text) {
    if (!text) return std::string();
    std::string s(text);
    // The XML parser already turns a "&#x0D;" reference into a carriage
    // return; that is a line break too.
    replaceAll(s, "\r\n", 2, "\n");
    replaceAll(s, "\r", 1, "\n");
    replaceAll(s, "&#x0D;", 6, "\n");
    static const char* const kBrackets[][2] = {
        {"%;@0", "("}, {"%;@1", "["}, {"%;@2", "{"}, {"%;#0", ")"}, {"%;#1", "]"}, {"%;#2", "}"},
    };
    for (const auto& b : kBrackets) replaceAll(s, b[0], 4, b[1]);
    return s;
}

} // namespace elf
