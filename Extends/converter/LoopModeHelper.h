#pragma once
#include "Extends/node/animate/LoopMode.h"

namespace elf {

// Loop-mode words of layout documents; matching is exact, so "loop" is not LOOP.
class LoopModeHelper {
public:
    // Unknown words, and null, give 2.
    static LoopMode getLoopMode(const char* word);
    // Whether the word is one of the reader's (the layout checker flags the rest).
    static bool isWord(const char* word);
};

} // namespace elf
