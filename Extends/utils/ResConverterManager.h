#pragma once
#include <map>
#include <string>

namespace elf {

// Redirects resids read from layout documents (a skin or language variant of
// an image, say) to other resids.
class ResConverterManager {
public:
    static void put(const char* from, const char* to);
    static void clear();
    // The replacement, or resid itself when there is none.
    static const char* convert(const char* resid);

    static std::map<std::string, std::string> sMap;
};

} // namespace elf
