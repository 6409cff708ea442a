/*
 * Turns orientation words into the numbers 0 to 3; both lookups share one table, so they cannot
 * disagree.
 */
#include "Extends/converter/OrientationHelper.h"

#include "Extends/converter/WordTable.h"

namespace elf {

namespace {
const WordValue kWords[] = {
    {"Horizontal", 0},
    {"Vertical", 1},
    {"Horizontal_R2L", 2},
    {"Vertical_B2T", 3},
};
} // namespace

// "Horizontal" and an unknown word both give 0; isWord tells them apart.
int OrientationHelper::getOrientation(const char* word) { return valueOfWord(kWords, word, 0); }

bool OrientationHelper::isWord(const char* word) { return isWordOf(kWords, word); }

} // namespace elf
