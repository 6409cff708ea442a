#pragma once
#include <cstddef>
#include <string>

namespace engine {
namespace utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. Broken sequences,
// overlong forms and surrogates come back as U+FFFD one byte at a time, so any
// byte string can be walked without losing sync.
char32_t next(const std::string& s, size_t& pos);

std::u32string toUtf32(const std::string& s);
void append(std::string& out, char32_t cp);
std::string fromUtf32(const std::u32string& s);

// Characters in the string (lead bytes, i.e. bytes outside 0x80..0xBF).
size_t length(const std::string& s);
// The first `count` characters.
std::string prefix(const std::string& s, size_t count);

} // namespace utf8
} // namespace engine
