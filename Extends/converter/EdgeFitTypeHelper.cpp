#include "Extends/converter/EdgeFitTypeHelper.h"

#include <cstring>

namespace elf {

namespace {
const struct {
    const char* word;
    int value;
} kWords[] = {
    {"MinEdge", 0},
    {"MaxEdge", 1},
};
} // namespace

int EdgeFitTypeHelper::getEdgeFitType(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return w.value;
    return 2;
}

bool EdgeFitTypeHelper::isWord(const char* word) {
    if (word)
        for (const auto& w : kWords)
            if (std::strcmp(word, w.word) == 0) return true;
    return false;
}

} // namespace elf
