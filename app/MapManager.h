#pragma once
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

namespace elf {

// A text table loaded from a property list: key -> text.
class MapManager {
public:
    MapManager() = default;
    virtual ~MapManager() = default;

    // Drops the current table and loads the dictionary at path (through the
    // file search); a missing or unreadable file leaves no table.
    void setMap(const char* path);
    // The text stored under key; without one the key itself, less a leading "@".
    // Null for a null key.
    const char* getValue(const char* key);
    bool hasMap() const { return _map != nullptr; }

protected:
    engine::RefPtr<engine::Dictionary> _map;
};

} // namespace elf
