#pragma once

namespace elf {

// Edge-fit words of layout documents; anything else fits both edges.
class EdgeFitTypeHelper {
public:
    // Unknown words, and null, give 2.
    static int getEdgeFitType(const char* word);
    // Whether the word is one of the reader's (the layout checker flags the rest).
    static bool isWord(const char* word);
};

} // namespace elf
