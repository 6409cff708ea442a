/*
 * Scans the text from brace to brace, filters each value through acceptable and passes the rest to
 * the converter, keeping the order of the list.
 */
#include "Extends/node/animate/ResidListReader.h"
#include "Extends/utils/ResConverterManager.h"
#include "engine/base/Log.h"

#include <cstring>

namespace elf {

bool ResidListReader::acceptable(const char* resid, const char* who) {
    if (!resid) {
        engine::log("%s: no resid given, nothing added", who);
        return false;
    }
    const size_t n = std::strlen(resid);
    // A length of 799 passes, 800 does not.
    if (n > kMaxResid) {
        engine::log("%s: a resid of %zu characters is longer than %zu, refused", who, n, kMaxResid);
        return false;
    }
    return true;
}

std::vector<std::string> ResidListReader::read(const char* text) {
    std::vector<std::string> out;
    if (!text || std::strlen(text) <= 2) return out;
    const char* p = text;
    while ((p = std::strchr(p, '{')) != nullptr) {
        const char* close = std::strchr(p + 1, '}');
        if (!close) break;
        std::string resid(p + 1, close);
        // Moves on before the checks, so a skipped value is not met again.
        p = close + 1;
        if (resid.empty() || !acceptable(resid.c_str(), "resid list")) continue;
        const char* mapped = ResConverterManager::convert(resid.c_str());
        // A null answer from the converter keeps the resid as written.
        out.emplace_back(mapped ? mapped : resid.c_str());
    }
    return out;
}

} // namespace elf
