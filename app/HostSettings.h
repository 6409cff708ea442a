#pragma once
#include <cstdint>
#include <string>

namespace elf {

// What the boot applies that a host may choose: the keys of packed resources
// and script modules, whether modules are zipped, the entry script and the
// statistics display. Defaults come from the build configuration; a host
// changes them before elf_renderer_init() (the desktop player lets a developer
// run plain, unpacked scripts this way).
struct HostSettings {
    std::string resourceKey;   // empty: resources are read as they are
    std::string scriptKey;     // empty: modules are not encrypted
    bool compressedModules = true;
    std::string entryScript = "script/Entries.lua";
    std::string fontMap = "config/FontMap.plist";
    std::string languageMap = "language/Localizable_cn.plist";
    bool displayStats = true;
    // The block protocol's seed generator, shared with the game server.
    uint32_t blockSeedMultiplier = 0;
    uint32_t blockSeedIncrement = 0;

    // The build configuration's values.
    static HostSettings defaults();
    // The settings the boot uses; starts as defaults().
    static HostSettings& current();
};

} // namespace elf
