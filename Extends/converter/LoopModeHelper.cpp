/*
 * Turns loop mode words into LoopMode values through a table that gives two spellings of a word
 * the same number.
 */
#include "Extends/converter/LoopModeHelper.h"

#include "Extends/converter/WordTable.h"

namespace elf {

namespace {
const WordValue kWords[] = {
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

// The fallback 2 is also the value of STAY; isWord tells the two cases apart.
LoopMode LoopModeHelper::getLoopMode(const char* word) { return LoopMode(valueOfWord(kWords, word, 2)); }

bool LoopModeHelper::isWord(const char* word) { return isWordOf(kWords, word); }

} // namespace elf
