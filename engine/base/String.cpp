/*
 * Creates the text and number objects and converts text to numbers. The create functions pass each
 * new object through autoreleased(), so a caller who wants to keep one must retain it.
 */
#include "engine/base/String.h"
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

String* String::create(const std::string& s) { return autoreleased(new String(s)); }

String* String::createWithFormat(const char* format, ...) {
    // Formatting runs twice, once to measure and once to write. The measuring pass consumes the
    // copy and leaves args for the second.
    va_list args, copy;
    va_start(args, format);
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string s;
    // An empty result and a formatting error both end as an empty String, never as null.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        vsnprintf(buf.data(), buf.size(), format, args);
        s.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return create(s);
}

// Null data gives an empty text whatever len says. Zero bytes inside the data are kept, though
// getCString() readers will stop at the first.
String* String::createWithData(const unsigned char* data, size_t len) {
    return create(std::string(reinterpret_cast<const char*>(data), data ? len : 0));
}

// The conversions read a leading number and ignore the rest: "12px" gives 12, and "abc" gives 0.
int String::intValue() const { return _string.empty() ? 0 : std::atoi(_string.c_str()); }
unsigned int String::uintValue() const { return _string.empty() ? 0 : static_cast<unsigned int>(std::strtoul(_string.c_str(), nullptr, 10)); }
float String::floatValue() const { return _string.empty() ? 0.f : static_cast<float>(std::atof(_string.c_str())); }
double String::doubleValue() const { return _string.empty() ? 0.0 : std::atof(_string.c_str()); }

// The match is exact, so "False" and "0.0" count as true.
bool String::boolValue() const {
    if (_string.empty()) return false;
    return !(_string == "0" || _string == "false");
}

// Null compares like an empty text. The result is negative, zero or positive in byte order.
int String::compare(const char* other) const { return std::strcmp(getCString(), other ? other : ""); }

// The cast yields null for a null pointer or another type, so an Integer 5 is not equal to the
// text "5".
bool String::isEqual(const Ref* other) const {
    auto* s = dynamic_cast<const String*>(other);
    return s && s->_string == _string;
}

Bool* Bool::create(bool v) { return autoreleased(new Bool(v)); }
Integer* Integer::create(int v) { return autoreleased(new Integer(v)); }
Float* Float::create(float v) { return autoreleased(new Float(v)); }
Double* Double::create(double v) { return autoreleased(new Double(v)); }

} // namespace engine
