/*
 * Text and array helpers: a prefix test, splitting and joining of strings, and inserting the head
 * of one array into another. They keep no state, and null arguments give false, null or no change.
 */
#include "Common/VeskObject.h"
#include <cstring>
#include <string>

namespace VESK {

bool VeskObject::hasPrefix(const char* text, const char* prefix) {
    if (!text || !prefix) return false;
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

engine::Array* VeskObject::componentsSeparatedByString(const char* text, const char* separator) {
    if (!text || !separator) return nullptr;
    engine::Array* pieces = engine::Array::create();
    size_t sepLen = strlen(separator);
    if (sepLen == 0) {
        pieces->addObject(engine::String::create(text));
        return pieces;
    }
    std::string piece;
    const char* p = text;
    // For "a,,b," split at "," the loop adds "a", "" and "b"; the empty piece after the last comma
    // comes from the add below the loop.
    while (*p) {
        if (strncmp(p, separator, sepLen) == 0) {
            pieces->addObject(engine::String::create(piece));
            piece.clear();
            p += sepLen;
        } else {
            piece += *p++;
        }
    }
    pieces->addObject(engine::String::create(piece));
    return pieces;
}

engine::String* VeskObject::componentsJoinedByString(engine::Array* array, const char* separator) {
    if (!array || !separator) return nullptr;
    std::string joined;
    bool first = true;
    for (const auto& item : *array) {
        if (!first) joined += separator;
        first = false;
        // An element that is not a String adds no text but keeps its separator: "a", another
        // object and "b" joined with "-" give "a--b".
        if (auto* s = dynamic_cast<engine::String*>(item.get())) joined += s->str();
    }
    return engine::String::create(joined);
}

void VeskObject::insertObjects(engine::Array* target, engine::Array* source, int index, int count) {
    if (!target || !source || count <= 0) return;
    if (index < 0) index = 0;
    unsigned int at = static_cast<unsigned int>(index);
    // A position past the end appends: 9 in an array of 4 becomes 4.
    if (at > target->count()) at = target->count();
    unsigned int n = static_cast<unsigned int>(count);
    if (n > source->count()) n = source->count();
    // Hold the objects first: source and target may be the same array.
    std::vector<engine::RefPtr<engine::Ref>> items(source->data().begin(), source->data().begin() + n);
    // Going from last to first at a fixed position keeps the order: X, Y put at 1 into A, B gives
    // A, Y, B and then A, X, Y, B.
    for (unsigned int i = n; i-- > 0;) target->insertObject(items[i].get(), at);
}

} // namespace VESK
