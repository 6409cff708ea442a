#pragma once

namespace elf {

// Pull-down mode words of layout documents.
class PullDowmModeHelper {
public:
    // Unknown words, and null, give 0.
    static int getPullDowmMode(const char* word);
    // Whether the word is one of the reader's (the layout checker flags the rest).
    static bool isWord(const char* word);
};

} // namespace elf
