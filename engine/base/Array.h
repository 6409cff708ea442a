#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <vector>

namespace engine {

// Engine array of retained objects (indices from 0).
class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(unsigned int capacity);
    static Array* createWithArray(Array* other);

    unsigned int count() const { return static_cast<unsigned int>(_data.size()); }
    unsigned int capacity() const { return static_cast<unsigned int>(_data.capacity()); }
    Ref* objectAtIndex(unsigned int index) const;
    Ref* lastObject() const;
    Ref* randomObject() const;
    bool containsObject(Ref* object) const;
    // Index of the first occurrence, or UINT_MAX when absent.
    unsigned int indexOfObject(Ref* object) const;

    void addObject(Ref* object);
    void addObjectsFromArray(Array* other);
    void insertObject(Ref* object, unsigned int index);
    void removeLastObject();
    // Removes the first occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(unsigned int index);
    void removeAllObjects();
    void exchangeObjectAtIndex(unsigned int a, unsigned int b);
    void replaceObjectAtIndex(unsigned int index, Ref* object);
    void reverseObjects();

    // Snapshot-free iteration over the live storage; callers that mutate while
    // iterating copy first.
    std::vector<RefPtr<Ref>>::const_iterator begin() const { return _data.begin(); }
    std::vector<RefPtr<Ref>>::const_iterator end() const { return _data.end(); }
    const std::vector<RefPtr<Ref>>& data() const { return _data; }
    std::vector<RefPtr<Ref>>& data() { return _data; }

    Array() = default;

private:
    std::vector<RefPtr<Ref>> _data;
};

} // namespace engine
