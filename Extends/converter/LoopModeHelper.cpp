#include "Extends/converter/LoopModeHelper.h"

#include <cstring>

namespace elf {

namespace {
const struct {
    const char* word;
    int value;
} kWords[] = {
    {"LOOP", 0},
    {"Loop", 0},
    {"RELOOP", 1},
    {"Reloop", 1},
    {"STAY", 2},
    {"Stay", 2},
    {"ENDLESS", 3},
    {"Endless", 3},
};
} // namespace

int LoopModeHelper::getLoopMode(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return w.value;
    return 2;
}

bool LoopModeHelper::isWord(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return true;
    return false;
}

} // namespace elf
