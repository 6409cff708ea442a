/*
 * Turns the build's macros into the start values of the settings; a build without the keys or the
 * seed numbers stops at compile time. current() copies defaults() once, on first use, and hands
 * out that one object for changing.
 */
#include "app/HostSettings.h"

#ifndef ELF_RESOURCE_KEY
#error "ELF_RESOURCE_KEY comes from the build configuration"
#endif
#ifndef ELF_SCRIPT_KEY
#error "ELF_SCRIPT_KEY comes from the build configuration"
#endif
#if !defined(ELF_BLOCK_SEED_MULTIPLIER) || !defined(ELF_BLOCK_SEED_INCREMENT)
#error "the block seed generator comes from the build configuration"
#endif
#ifndef ELF_MODULES_COMPRESSED
#define ELF_MODULES_COMPRESSED 1
#endif

namespace elf {

// Fields not set here, such as the entry script and the map paths, keep the struct's own
// initialisers.
HostSettings HostSettings::defaults() {
    HostSettings s;
    s.resourceKey = ELF_RESOURCE_KEY;
    s.scriptKey = ELF_SCRIPT_KEY;
    s.compressedModules = ELF_MODULES_COMPRESSED != 0;
    s.blockSeedMultiplier = ELF_BLOCK_SEED_MULTIPLIER;
    s.blockSeedIncrement = ELF_BLOCK_SEED_INCREMENT;
    return s;
}

HostSettings& HostSettings::current() {
    static HostSettings* settings = new HostSettings(defaults()); // lives for the process
    return *settings;
}

} // namespace elf
