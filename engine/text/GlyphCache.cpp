/*
 * Keeps glyph coverages in a list ordered by last use, with a hash index from key to list node.
 * Lookups move a node to the front and eviction takes from the back, while a running byte total
 * decides when to evict. List, index and total must change together.
 */
#include "engine/text/GlyphCache.h"
#include <functional>

namespace engine {

bool GlyphCache::Key::operator==(const Key& o) const {
    return face == o.face && glyph == o.glyph && sizeBits == o.sizeBits && strokeBits == o.strokeBits &&
           phaseX == o.phaseX && phaseY == o.phaseY && bold == o.bold && italic == o.italic;
}

size_t GlyphCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.face);
    auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(k.glyph);
    mix(k.sizeBits);
    mix(k.strokeBits);
    // Packs the small fields without overlap: phases 3 and 2 with bold give 3 + 512 + 65536 =
    // 66051.
    mix(uint64_t(k.phaseX) | uint64_t(k.phaseY) << 8 | uint64_t(k.bold) << 16 | uint64_t(k.italic) << 17);
    return h;
}

GlyphCache* GlyphCache::getInstance() {
    static GlyphCache* instance = new GlyphCache(); // lives as long as the process
    return instance;
}

const GlyphCoverage* GlyphCache::find(const Key& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator in the index stays valid.
    _entries.splice(_entries.begin(), _entries, it->second);
    return &it->second->coverage;
}

void GlyphCache::insert(const Key& key, GlyphCoverage coverage) {
    auto it = _index.find(key);
    if (it != _index.end()) {
        _bytes -= cost(it->second->coverage);
        _entries.erase(it->second);
        _index.erase(it);
    }
    _entries.push_front(Entry{key, std::move(coverage)});
    _index[key] = _entries.begin();
    _bytes += cost(_entries.front().coverage);
    evict();
}

void GlyphCache::evict() {
    while (_bytes > _capacity && !_entries.empty()) {
        Entry& last = _entries.back();
        _bytes -= cost(last.coverage);
        // The key lives inside the entry, so the index is updated before the entry is popped.
        _index.erase(last.key);
        _entries.pop_back();
    }
}

void GlyphCache::clear() {
    _index.clear();
    _entries.clear();
    _bytes = 0;
}

void GlyphCache::setCapacity(size_t bytes) {
    _capacity = bytes;
    evict();
}

} // namespace engine
