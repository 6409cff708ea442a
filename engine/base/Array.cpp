#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace engine {

Array* Array::create() { return autoreleased(new Array()); }

Array* Array::createWithCapacity(unsigned int capacity) {
    auto* a = new Array();
    // The capacity is only a hint: a script's -1 arrives as 4294967295, and
    // reserving that would fail outright. Larger hints start empty and grow.
    constexpr unsigned int kMaxHint = 1u << 16;
    if (capacity <= kMaxHint) a->_data.reserve(capacity);
    return autoreleased(a);
}

Array* Array::createWithArray(Array* other) {
    auto* a = new Array();
    if (other) a->_data = other->_data;
    return autoreleased(a);
}

Ref* Array::objectAtIndex(unsigned int index) const {
    if (index >= _data.size()) {
        ENGINE_ASSERT(false, "index out of range in objectAtIndex()");
        return nullptr;
    }
    return _data[index].get();
}

Ref* Array::lastObject() const { return _data.empty() ? nullptr : _data.back().get(); }

Ref* Array::randomObject() const {
    if (_data.empty()) return nullptr;
    return _data[static_cast<size_t>(std::rand()) % _data.size()].get();
}

bool Array::containsObject(Ref* object) const { return indexOfObject(object) != UINT_MAX; }

unsigned int Array::indexOfObject(Ref* object) const {
    for (size_t i = 0; i < _data.size(); ++i)
        if (_data[i].get() == object) return static_cast<unsigned int>(i);
    return UINT_MAX;
}

void Array::addObject(Ref* object) {
    if (!object) {
        ENGINE_ASSERT(false, "Invalid parameter!");
        return;
    }
    _data.emplace_back(object);
}

void Array::addObjectsFromArray(Array* other) {
    if (!other) return;
    if (other == this) {
        // Appending to itself: the source would grow under the copy.
        auto copy = other->_data;
        _data.insert(_data.end(), copy.begin(), copy.end());
        return;
    }
    // Straight in, so that a walk copy refilled every frame reuses its capacity.
    _data.insert(_data.end(), other->_data.begin(), other->_data.end());
}

void Array::insertObject(Ref* object, unsigned int index) {
    if (!object || index > _data.size()) {
        ENGINE_ASSERT(false, "Invalid parameter!");
        return;
    }
    _data.insert(_data.begin() + index, RefPtr<Ref>(object));
}

void Array::removeLastObject() {
    if (!_data.empty()) {
        RefPtr<Ref> keep = _data.back(); // released after the vector is consistent
        _data.pop_back();
    }
}

void Array::removeObject(Ref* object) {
    unsigned int i = indexOfObject(object);
    if (i != UINT_MAX) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(unsigned int index) {
    if (index >= _data.size()) return;
    RefPtr<Ref> keep = _data[index];
    _data.erase(_data.begin() + index);
}

void Array::removeAllObjects() {
    // Keeps the capacity: arrays emptied and refilled every frame must not allocate.
    _data.clear();
}

void Array::exchangeObjectAtIndex(unsigned int a, unsigned int b) {
    if (a < _data.size() && b < _data.size()) std::swap(_data[a], _data[b]);
}

void Array::replaceObjectAtIndex(unsigned int index, Ref* object) {
    if (index < _data.size() && object) _data[index] = object;
}

void Array::reverseObjects() { std::reverse(_data.begin(), _data.end()); }

} // namespace engine
