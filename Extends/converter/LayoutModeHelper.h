#pragma once

namespace elf {

// LayoutNode mode words of layout documents.
class LayoutModeHelper {
public:
    // Unknown words, and null, give 0.
    static int getLayoutMode(const char* word);
    // Whether the word is one of the reader's (the layout checker flags the rest).
    static bool isWord(const char* word);
};

} // namespace elf
