/*
 * Loads a table of texts and answers lookups from it, falling back to the key.
 */
#include "app/MapManager.h"
#include "engine/base/String.h"
#include "engine/platform/Plist.h"

namespace elf {

void MapManager::setMap(const char* path) {
    _map = nullptr;
    if (!path) return;
    _map = engine::Plist::dictionaryWithContentsOfFile(path);
}

const char* MapManager::getValue(const char* key) {
    if (!key) return nullptr;
    if (_map) {
        if (const engine::String* s = _map->valueForKey(key)) return s->getCString();
    }
    // Without an entry "@play" gives "play", and "play" stays as it is; the result points into the
    // caller's key.
    return key[0] == '@' ? key + 1 : key;
}

} // namespace elf
