#pragma once
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"

namespace VESK {

// Base of the controller library's classes, with its text and array helpers.
class VeskObject : public engine::Ref {
public:
    VeskObject() = default;
    ~VeskObject() override = default;

    // False when either is null; an empty prefix matches.
    static bool hasPrefix(const char* text, const char* prefix);
    // The pieces between separators, as an autoreleased array of strings:
    // adjacent separators give an empty piece, so does a trailing one, and an
    // empty text gives one empty piece. An empty separator gives the whole text.
    static engine::Array* componentsSeparatedByString(const char* text, const char* separator);
    // The array's strings with the separator between neighbours (autoreleased).
    static engine::String* componentsJoinedByString(engine::Array* array, const char* separator);
    // Puts the first `count` objects of source into target at `index`, in order.
    static void insertObjects(engine::Array* target, engine::Array* source, int index, int count);
};

} // namespace VESK
