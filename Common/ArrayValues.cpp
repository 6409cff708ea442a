/*
 * Reads the elements of an array as numbers, truth values, texts or objects. Every getter goes
 * through one bounds-checked lookup, and the typed ones cast the element to a text before
 * converting it, so an element of another class reads just like a missing one.
 */
#include "Common/ArrayValues.h"

namespace VESK {

ArrayValues* ArrayValues::create(engine::Array* array) {
    auto* v = new ArrayValues();
    v->setArr(array);
    return engine::autoreleased(v);
}

ArrayValues::ArrayValues() = default;
ArrayValues::~ArrayValues() = default;

engine::Ref* ArrayValues::at(int index) {
    engine::Array* a = getArr();
    // Negative indices come from scripts as easily as large ones.
    if (!a || index < 0 || static_cast<unsigned int>(index) >= a->count()) return nullptr;
    return a->objectAtIndex(static_cast<unsigned int>(index));
}

engine::String* ArrayValues::textAt(int index) { return dynamic_cast<engine::String*>(at(index)); }

// The -1 for a missing element is also a possible stored value; valueString giving null tells the
// two apart.
int ArrayValues::valueInt(int index) {
    engine::String* s = textAt(index);
    return s ? s->intValue() : -1;
}

bool ArrayValues::valueBool(int index) {
    engine::String* s = textAt(index);
    return s ? s->boolValue() : false;
}

double ArrayValues::valueDouble(int index) {
    engine::String* s = textAt(index);
    return s ? s->doubleValue() : -1.0;
}

engine::Ref* ArrayValues::valueObj(int index) { return at(index); }

engine::String* ArrayValues::valueString(int index) { return textAt(index); }

} // namespace VESK
