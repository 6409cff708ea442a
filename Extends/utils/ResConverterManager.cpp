/*
 * Holds one process-wide table of resid replacements, applied in a single step: a replacement is
 * not itself looked up again.
 */
#include "Extends/utils/ResConverterManager.h"

namespace elf {

std::map<std::string, std::string> ResConverterManager::sMap;

void ResConverterManager::put(const char* from, const char* to) {
    if (from && to) sMap[from] = to;
}

void ResConverterManager::clear() { sMap.clear(); }

const char* ResConverterManager::convert(const char* resid) {
    if (!resid) return nullptr;
    auto it = sMap.find(resid);
    // A replacement points into the map and dies with its entry.
    return it == sMap.end() ? resid : it->second.c_str();
}

} // namespace elf
