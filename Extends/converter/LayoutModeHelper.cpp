#include "Extends/converter/LayoutModeHelper.h"

#include <cstring>

namespace elf {

namespace {
const struct {
    const char* word;
    int value;
} kWords[] = {
    {"Left2Right", 0},
    {"Right2Left", 1},
    {"Bottom2Top", 2},
    {"Top2Bottom", 3},
};
} // namespace

int LayoutModeHelper::getLayoutMode(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return w.value;
    return 0;
}

bool LayoutModeHelper::isWord(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return true;
    return false;
}

} // namespace elf
