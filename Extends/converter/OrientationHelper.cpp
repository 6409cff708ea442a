#include "Extends/converter/OrientationHelper.h"

#include <cstring>

namespace elf {

namespace {
const struct {
    const char* word;
    int value;
} kWords[] = {
    {"Horizontal", 0},
    {"Vertical", 1},
    {"Horizontal_R2L", 2},
    {"Vertical_B2T", 3},
};
} // namespace

int OrientationHelper::getOrientation(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return w.value;
    return 0;
}

bool OrientationHelper::isWord(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return true;
    return false;
}

} // namespace elf
