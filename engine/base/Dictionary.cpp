/*
 * Maps string keys to retained objects and keeps them in insertion order. _entries holds the pairs
 * and _index gives each key's position there, so every change must update both.
 */
#include "engine/base/Dictionary.h"
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/base/String.h"

namespace engine {

Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

Dictionary* Dictionary::createWithDictionary(Dictionary* other) {
    auto* d = new Dictionary();
    if (other) {
        // Positions stay valid because the entries are copied in the same order; the objects
        // themselves are shared.
        d->_entries = other->_entries;
        d->_index = other->_index;
    }
    return autoreleased(d);
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        ENGINE_ASSERT(false, "Invalid Argument!");
        return;
    }
    auto it = _index.find(key);
    if (it != _index.end()) {
        // A replaced value keeps its key's place in the order.
        _entries[it->second].value = object;
        return;
    }
    _index.emplace(key, _entries.size());
    _entries.push_back(Entry{key, RefPtr<Ref>(object)});
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : _entries[it->second].value.get();
}

const String* Dictionary::valueForKey(const std::string& key) const {
    // Also null when the stored object is not a String.
    return dynamic_cast<const String*>(objectForKey(key));
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return;
    size_t pos = it->second;
    // Holds the object until return, so its destructor cannot run while the two containers
    // disagree.
    RefPtr<Ref> keep = _entries[pos].value;
    _index.erase(it);
    _entries.erase(_entries.begin() + static_cast<long>(pos));
    // Later entries moved down by one: removing position 1 of 3 turns index 2 into 1.
    for (auto& kv : _index)
        if (kv.second > pos) --kv.second;
}

void Dictionary::removeAllObjects() {
    // The old entries are released on return, when the dictionary is already empty.
    std::vector<Entry> old;
    old.swap(_entries);
    _index.clear();
}

Array* Dictionary::allKeys() const {
    Array* keys = Array::createWithCapacity(count());
    for (auto& e : _entries) keys->addObject(String::create(e.key));
    return keys;
}

Array* Dictionary::allKeysForObject(Ref* object) const {
    Array* keys = Array::create();
    for (auto& e : _entries)
        if (e.value.get() == object) keys->addObject(String::create(e.key));
    return keys;
}

} // namespace engine
