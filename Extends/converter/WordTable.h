#pragma once
#include <cstring>

namespace elf {

// The words an enumeration attribute may take and the value each stands for.
struct WordValue {
    const char* word;
    int value;
};

// The value of `word` in `table`, or `fallback` for a null or unknown word.
template <size_t N>
int valueOfWord(const WordValue (&table)[N], const char* word, int fallback) {
    if (word)
        for (const auto& w : table)
            if (std::strcmp(word, w.word) == 0) return w.value;
    return fallback;
}

template <size_t N>
bool isWordOf(const WordValue (&table)[N], const char* word) {
    if (word)
        for (const auto& w : table)
            if (std::strcmp(word, w.word) == 0) return true;
    return false;
}

} // namespace elf
