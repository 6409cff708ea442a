#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontCache;

// One loaded font file with its HarfBuzz twin. Faces are shared by every text
// drawn with the file; the pixel size is set by whoever uses the face next.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face ftFace() const { return _face; }
    hb_font_t* hbFont() const { return _hb; }
    const std::string& path() const { return _path; }
    const std::string& family() const { return _family; }

    // Applies the size (pixels per em) to both FreeType and HarfBuzz.
    bool setPixelSize(float px);
    float pixelSize() const { return _size; }
    bool hasGlyph(char32_t cp) const;

    // Metrics at the current size, in pixels; descender is positive downwards.
    float ascender() const;
    float descender() const;
    float lineHeight() const;
    float underlinePosition() const;  // below the baseline, positive downwards
    float underlineThickness() const;

private:
    friend class FontCache;
    FontFace() = default;

    FT_Face _face = nullptr;
    hb_font_t* _hb = nullptr;
    std::vector<uint8_t> _data; // FreeType reads the font from this buffer
    std::string _path;
    std::string _family;
    float _size = -1;
};

// Resolves font names: a name with a font extension (or a directory part) is a
// file found through the FileUtils search paths, anything else a family found
// through fontconfig. A name that finds nothing falls back to the default Latin
// family, with one log line per name. Characters the chosen font lacks are drawn
// with the default Latin family, then with the default CJK family.
// Main thread only.
class FontCache {
public:
    static constexpr const char* kDefaultLatinFamily = "DejaVu Sans";
    static constexpr const char* kDefaultCJKFamily = "WenQuanYi Micro Hei";

    static FontCache* getInstance();
    static void destroyInstance();

    // Null only when not even the default family can be loaded.
    FontFace* faceForName(const std::string& name);
    FontFace* faceForCodepoint(FontFace* primary, char32_t cp);
    FontFace* latinFallback();
    FontFace* cjkFallback();

    // Forgets every face and every name resolution.
    void purge();

private:
    FontCache();
    ~FontCache();
    FontFace* loadFile(const std::string& path, int index);
    FontFace* loadFamily(const std::string& family, bool requireMatch);

    FT_Library _library = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> _faces; // by "path#index"
    std::map<std::string, FontFace*> _byName;
    FontFace* _latin = nullptr;
    FontFace* _cjk = nullptr;
    bool _latinTried = false, _cjkTried = false;
};

} // namespace engine
