#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Array;
class String;

// String-keyed dictionary of retained objects. Iteration follows insertion order;
// replacing a value keeps its key's place.
class Dictionary : public Ref {
public:
    static Dictionary* create();
    static Dictionary* createWithDictionary(Dictionary* other);

    unsigned int count() const { return static_cast<unsigned int>(_entries.size()); }
    void setObject(Ref* object, const std::string& key);
    Ref* objectForKey(const std::string& key) const;
    // The value as an engine String, or null when absent or of another type.
    const String* valueForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    Array* allKeys() const;
    Array* allKeysForObject(Ref* object) const;

    struct Entry {
        std::string key;
        RefPtr<Ref> value;
    };
    const std::vector<Entry>& entries() const { return _entries; }

    Dictionary() = default;

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _index;
};

} // namespace engine
