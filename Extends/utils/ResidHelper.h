#pragma once

namespace elf {

class ResidHelper {
public:
    // A one-character name and a three-letter extension at least: "a.png".
    static bool isLegalPic(const char* resid);
};

} // namespace elf
