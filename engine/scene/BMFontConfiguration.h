#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {


// A bitmap font in the text .fnt format: line metrics, page textures, glyph
// rectangles and kerning pairs. Values are the file's, in texture pixels.
class BMFontConfiguration : public Ref {
public:
    struct Glyph {
        Rect rect;          // in the page texture, pixels
        int xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // Parsed and cached by full path; null with a log line when the file is
    // missing, malformed, or names a page texture that cannot be loaded.
    static BMFontConfiguration* configurationForFile(const std::string& fntFile);
    static void purgeCachedData();

    // Parses without loading textures; false with `error` set.
    bool parse(const std::string& text, std::string& error);

    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    const std::string& getFace() const { return _face; }
    int getFontSize() const { return _fontSize; }
    const std::string& getFntFile() const { return _fntFile; }
    size_t getPageCount() const { return _pageFiles.size(); }
    const std::string& getPageFile(size_t page) const { return _pageFiles[page]; }
    Texture2D* getPageTexture(size_t page) const;
    const Glyph* glyph(char32_t c) const;
    int kerning(char32_t first, char32_t second) const;
    size_t glyphCount() const { return _glyphs.size(); }

private:
    bool loadPages(const std::string& directory, std::string& error);

    std::string _fntFile;
    std::string _face;
    int _fontSize = 0;
    int _lineHeight = 0;
    int _base = 0;
    int _scaleW = 0, _scaleH = 0;
    std::vector<std::string> _pageFiles;
    std::vector<RefPtr<Texture2D>> _pages;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::map<uint64_t, int> _kerning;
};

} // namespace engine
