/*
 * Turns the words MinEdge and MaxEdge into 0 and 1, and every other word into the fallback 2.
 */
#include "Extends/converter/EdgeFitTypeHelper.h"

#include "Extends/converter/WordTable.h"

namespace elf {

namespace {
const WordValue kWords[] = {
    {"MinEdge", 0},
    {"MaxEdge", 1},
};
} // namespace

// The 2 is the fallback and has no table entry, so isWord accepts just the two listed words.
int EdgeFitTypeHelper::getEdgeFitType(const char* word) { return valueOfWord(kWords, word, 2); }

bool EdgeFitTypeHelper::isWord(const char* word) { return isWordOf(kWords, word); }

} // namespace elf
