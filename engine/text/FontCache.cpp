/*
 * Finds fonts by file name or through fontconfig and keeps each loaded face in memory, so that
 * texts share one FreeType face and its HarfBuzz font. A name goes through the name map first,
 * then to the file or family loader, then to the Latin fallback, and the outcome is remembered,
 * even a null one. The name map and the two fallback pointers only borrow faces that the face map
 * owns, so all of them are reset together. A face carries one current size, so set the size before
 * shaping or reading metrics.
 */
#include "engine/text/FontCache.h"
#include "engine/base/Log.h"
#include "engine/text/GlyphCache.h"
#include "engine/platform/FileUtils.h"
#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

static FontCache* sInstance = nullptr;

// Shaping and rasterising both go unhinted, so a text lays out the same at any
// size and on any FreeType build.
static constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// The HarfBuzz font holds its own reference to the FreeType face and goes first. The font buffer
// is a member, so it is freed only after this body, when FreeType has stopped reading it. Null
// checks let a half-loaded face be destroyed.
FontFace::~FontFace() {
    if (_hb) hb_font_destroy(_hb);
    if (_face) FT_Done_Face(_face);
}

bool FontFace::setPixelSize(float px) {
    if (px == _size) return true;
    // FreeType takes 1/64 units, and at 72 dpi a point is a pixel: 12.3 px gives 787.7, truncated
    // to 787. On failure the recorded size stays as it was, so the next call tries again.
    if (FT_Set_Char_Size(_face, 0, FT_F26Dot6(px * 64.0f + 0.5f), 72, 72) != 0) return false;
    // HarfBuzz caches the scale of the face and must be told that it changed, or its advances
    // would stay at the old size.
    hb_ft_font_changed(_hb);
    _size = px;
    return true;
}

bool FontFace::hasGlyph(char32_t cp) const { return FT_Get_Char_Index(_face, FT_ULong(cp)) != 0; }

float FontFace::ascender() const { return float(_face->size->metrics.ascender) / 64.0f; }
float FontFace::descender() const { return -float(_face->size->metrics.descender) / 64.0f; }
float FontFace::lineHeight() const {
    float h = float(_face->size->metrics.height) / 64.0f;
    return std::max(h, ascender() + descender());
}
float FontFace::underlinePosition() const {
    // Without scalable metrics half the descender stands in. Otherwise font units are scaled to
    // pixels and the sign flipped: -200 units of 2000 per em at 20 px gives 2 px below the
    // baseline.
    if (!FT_IS_SCALABLE(_face) || _face->units_per_EM == 0) return descender() / 2;
    return -float(_face->underline_position) * _size / float(_face->units_per_EM);
}
float FontFace::underlineThickness() const {
    float t = 1.0f;
    if (FT_IS_SCALABLE(_face) && _face->units_per_EM != 0)
        t = float(_face->underline_thickness) * _size / float(_face->units_per_EM);
    // At least one pixel, so that underlines of small text do not vanish: 100 units of 2000 per em
    // at 12 px would be only 0.6.
    return std::max(1.0f, t);
}

FontCache* FontCache::getInstance() {
    if (!sInstance) sInstance = new FontCache();
    return sInstance;
}

void FontCache::destroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

FontCache::FontCache() {
    if (FT_Init_FreeType(&_library) != 0) {
        log("FontCache: FreeType could not be initialised");
        _library = nullptr;
    }
}

FontCache::~FontCache() {
    // Faces belong to the library, so they must be gone before it is closed.
    purge();
    if (_library) FT_Done_FreeType(_library);
}

void FontCache::purge() {
    // Cached glyphs name their faces by address.
    GlyphCache::getInstance()->clear();
    _byName.clear();
    _faces.clear();
    // These point into the face map just emptied. Clearing the tried flags as well lets the next
    // request search again.
    _latin = _cjk = nullptr;
    _latinTried = _cjkTried = false;
}

static std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

static bool looksLikeFile(const std::string& name) {
    if (name.find('/') != std::string::npos) return true;
    std::string l = lower(name);
    for (const char* ext : {".ttf", ".otf", ".ttc", ".otc"}) {
        size_t n = std::char_traits<char>::length(ext);
        // The name must be longer than the extension: "Foo.TTF" counts as a file, a bare ".ttf" as
        // a family.
        if (l.size() > n && l.compare(l.size() - n, n, ext) == 0) return true;
    }
    return false;
}

FontFace* FontCache::loadFile(const std::string& path, int index) {
    if (!_library) return nullptr;
    // The index is part of the key because one collection file can hold several faces. Failures
    // are not stored here, so a later call reads the file again.
    std::string key = path + "#" + std::to_string(index);
    auto it = _faces.find(key);
    if (it != _faces.end()) return it->second.get();

    std::unique_ptr<FontFace> face(new FontFace());
    if (!FileUtils::getInstance()->getFileData(path, face->_data) || face->_data.empty()) return nullptr;
    if (FT_New_Memory_Face(_library, face->_data.data(), FT_Long(face->_data.size()), index, &face->_face) != 0) {
        // Keeps the destructor from releasing a face that was never opened.
        face->_face = nullptr;
        log("FontCache: %s is not a font FreeType can read", path.c_str());
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->_face)) {
        log("FontCache: %s has no outlines", path.c_str());
        return nullptr;
    }
    FT_Select_Charmap(face->_face, FT_ENCODING_UNICODE);
    face->_hb = hb_ft_font_create_referenced(face->_face);
    hb_ft_font_set_load_flags(face->_hb, kLoadFlags);
    face->_path = path;
    face->_family = face->_face->family_name ? face->_face->family_name : "";
    // Gives the metrics a valid size before a caller picks one. The size starts at -1, so this
    // call is not skipped as unchanged.
    face->setPixelSize(12);
    FontFace* raw = face.get();
    _faces[key] = std::move(face);
    return raw;
}

FontFace* FontCache::loadFamily(const std::string& family, bool requireMatch) {
    if (!FcInit()) return nullptr;
    // fontconfig keeps its parsed configuration until told to let go.
    static const bool finiAtExit = (std::atexit([] { FcFini(); }), true);
    (void)finiAtExit;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before the match, since they fill in the configured aliases
    // and the defaults it relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;

    // fontconfig always offers something; only a font of the family asked for
    // counts as found, except for the generic names that exist to be substituted.
    static const char* const kGeneric[] = {"sans-serif", "sans", "serif", "monospace", "system-ui"};
    std::string wanted = lower(family);
    bool found = !requireMatch || std::find(std::begin(kGeneric), std::end(kGeneric), wanted) != std::end(kGeneric);
    FcChar8* value = nullptr;
    // A font may list several family names, so each is compared, ignoring case, until one fits.
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        found = lower(reinterpret_cast<const char*>(value)) == wanted;

    FontFace* face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The path string belongs to the match pattern, so the face is loaded before the pattern
        // is destroyed.
        face = loadFile(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
}

FontFace* FontCache::latinFallback() {
    if (!_latinTried) {
        // Set before the search, so a failed one is not repeated for each text; only a purge
        // allows another try.
        _latinTried = true;
        _latin = loadFamily(kDefaultLatinFamily, true);
        if (!_latin) {
            log("FontCache: default family \"%s\" is not installed, using any sans-serif font", kDefaultLatinFamily);
            _latin = loadFamily("sans-serif", false);
        }
        if (!_latin) log("FontCache: no usable font on this system");
    }
    return _latin;
}

FontFace* FontCache::cjkFallback() {
    if (!_cjkTried) {
        _cjkTried = true;
        _cjk = loadFamily(kDefaultCJKFamily, true);
        if (!_cjk) log("FontCache: CJK family \"%s\" is not installed", kDefaultCJKFamily);
    }
    return _cjk;
}

FontFace* FontCache::faceForName(const std::string& name) {
    auto it = _byName.find(name);
    if (it != _byName.end()) return it->second;

    FontFace* face = nullptr;
    if (name.empty()) {
        face = latinFallback();
    } else {
        if (looksLikeFile(name)) {
            std::string full = FileUtils::getInstance()->fullPathForFilename(name);
            if (FileUtils::getInstance()->isFileExist(full)) face = loadFile(full, 0);
        } else {
            face = loadFamily(name, true);
        }
        if (!face) {
            log("FontCache: font \"%s\" not found, using \"%s\"", name.c_str(), kDefaultLatinFamily);
            face = latinFallback();
        }
    }
    // Fallback results are stored under the requested name too, which is what keeps the log to one
    // line per name until the next purge.
    _byName[name] = face;
    return face;
}

FontFace* FontCache::faceForCodepoint(FontFace* primary, char32_t cp) {
    if (primary && primary->hasGlyph(cp)) return primary;
    FontFace* latin = latinFallback();
    if (latin && latin != primary && latin->hasGlyph(cp)) return latin;
    FontFace* cjk = cjkFallback();
    if (cjk && cjk != primary && cjk->hasGlyph(cp)) return cjk;
    // No candidate has the character, so the primary face is kept and draws its missing-glyph
    // shape. The result is null only when there is neither a primary nor a Latin face.
    return primary ? primary : latin;
}

} // namespace engine
