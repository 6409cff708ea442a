#pragma once
#include <string>
#include <vector>

namespace elf {

// Reads resid lists of layout documents: "{a.png}{b.png}". Text outside
// braces is ignored, an unclosed last brace is dropped, a value of two
// characters or fewer holds nothing, and a resid longer than kMaxResid is
// refused with a log line (the others are kept). Each resid comes back
// mapped through ResConverterManager.
class ResidListReader {
public:
    static constexpr size_t kMaxResid = 799;
    static std::vector<std::string> read(const char* text);
    // True when a resid may be kept; logs the refusal otherwise.
    static bool acceptable(const char* resid, const char* who);
};

} // namespace elf
