#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace;

// Coverage of one rasterised glyph (or of its stroke border): bytes 0..255,
// rows top to bottom, placed relative to the pen position it was made for.
struct GlyphCoverage {
    int left = 0, top = 0;   // offset of the first column / row above the baseline
    int width = 0, rows = 0;
    std::vector<uint8_t> pixels;
};

// Rasterised glyphs kept between text renders, least recently used first out,
// bounded in bytes. A glyph is the same only for the same face, glyph index,
// size, synthetic bold and italic, stroke width (0 for the fill) and the pen's
// sub-pixel phase in 1/64 pixel, so a cached glyph draws exactly the pixels a
// fresh rasterisation would. Main thread only; emptied with the font faces.
class GlyphCache {
public:
    struct Key {
        const FontFace* face = nullptr;
        uint32_t glyph = 0;
        uint32_t sizeBits = 0;   // the float pixel size, bit for bit
        uint32_t strokeBits = 0; // stroke width bits; 0 = the glyph's fill
        uint8_t phaseX = 0, phaseY = 0;
        bool bold = false, italic = false;
        bool operator==(const Key& o) const;
    };

    static GlyphCache* getInstance();

    // The cached coverage, now the most recently used; null when absent.
    const GlyphCoverage* find(const Key& key);
    // Stores a coverage (replacing an entry of the same key) and evicts the least
    // recently used entries beyond the capacity. Pointers from find stay valid
    // until the next insert or clear.
    void insert(const Key& key, GlyphCoverage coverage);
    void clear();

    void setCapacity(size_t bytes);
    size_t capacity() const { return _capacity; }
    size_t bytes() const { return _bytes; }
    size_t size() const { return _entries.size(); }

    // How many glyph coverages were rasterised since start (cached or not).
    uint64_t rasterizations() const { return _rasterizations; }
    void countRasterization() { ++_rasterizations; }

    static constexpr size_t kDefaultCapacity = 8u << 20;

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        GlyphCoverage coverage;
    };
    void evict();
    static size_t cost(const GlyphCoverage& c) { return c.pixels.size() + sizeof(Entry) + 32; }

    std::list<Entry> _entries; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> _index;
    size_t _bytes = 0;
    size_t _capacity = kDefaultCapacity;
    uint64_t _rasterizations = 0;
};

} // namespace engine
