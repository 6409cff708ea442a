/*
 * Judges a picture name by length and dot position alone: "a.jpeg" fails.
 */
#include "Extends/utils/ResidHelper.h"
#include <cstring>

namespace elf {

bool ResidHelper::isLegalPic(const char* resid) {
    if (!resid) return false;
    size_t n = std::strlen(resid);
    return n >= 5 && resid[n - 4] == '.';
}

} // namespace elf
