#include "Extends/converter/PullDowmModeHelper.h"

#include <cstring>

namespace elf {

namespace {
const struct {
    const char* word;
    int value;
} kWords[] = {
    {"PullDown", 0},
    {"PullUp", 1},
    {"PullLeft", 2},
    {"PullRight", 3},
    {"PullHori", 4},
    {"PullVert", 5},
    {"PullFull", 6},
};
} // namespace

int PullDowmModeHelper::getPullDowmMode(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return w.value;
    return 0;
}

bool PullDowmModeHelper::isWord(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return true;
    return false;
}

} // namespace elf
