#pragma once

namespace elf {

// What a counter or track does when time passes its end.
enum LoopMode : int {
    LOOP = 0,    // wrap to the start
    RELOOP = 1,  // back and forth
    STAY = 2,    // hold at the end
    ENDLESS = 3, // keep going
};

} // namespace elf
