#pragma once
#include <string>

namespace elf {

// Escapes the authoring tool writes into document texts (label texts, font
// keys): "&#x0D;" for a line break and "%;@0".."%;#2" for the brackets it
// keeps out of its own markup.
class TextEscapeHelper {
public:
    static std::string unescape(const char* text);
};

} // namespace elf
