/*
 * Turns pull mode words into the numbers 0 to 6, using one table for both lookups.
 */
#include "Extends/converter/PullDowmModeHelper.h"

#include "Extends/converter/WordTable.h"

namespace elf {

namespace {
const WordValue kWords[] = {
    {"PullDown", 0},
    {"PullUp", 1},
    {"PullLeft", 2},
    {"PullRight", 3},
    {"PullHori", 4},
    {"PullVert", 5},
    {"PullFull", 6},
};
} // namespace

// "PullUp" gives 1; 0 may mean "PullDown" or an unknown word.
int PullDowmModeHelper::getPullDowmMode(const char* word) { return valueOfWord(kWords, word, 0); }

bool PullDowmModeHelper::isWord(const char* word) { return isWordOf(kWords, word); }

} // namespace elf
