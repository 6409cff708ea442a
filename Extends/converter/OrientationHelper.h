#pragma once

namespace elf {

// Orientation words of layout documents.
class OrientationHelper {
public:
    // Unknown words, and null, give 0.
    static int getOrientation(const char* word);
    // Whether the word is one of the reader's (the layout checker flags the rest).
    static bool isWord(const char* word);
};

} // namespace elf
