/*
 * Maps layout mode words to the numbers 0 to 7. One table serves both the lookup and the test for
 * known words, so the two agree.
 */
#include "Extends/converter/LayoutModeHelper.h"

#include "Extends/converter/WordTable.h"

namespace elf {

namespace {
const WordValue kWords[] = {
    {"Left2Right", 0},
    {"Right2Left", 1},
    {"Bottom2Top", 2},
    {"Top2Bottom", 3},
    {"Left2RightFixed", 4},
    {"Right2LeftFixed", 5},
    {"Bottom2TopFixed", 6},
    {"Top2BottomFixed", 7},
};
} // namespace

// The fallback 0 is also the value of Left2Right; isWord tells an unknown word from that one.
int LayoutModeHelper::getLayoutMode(const char* word) { return valueOfWord(kWords, word, 0); }

bool LayoutModeHelper::isWord(const char* word) { return isWordOf(kWords, word); }

} // namespace elf
