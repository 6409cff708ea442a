/*
 * Reads bitmap fonts written as .fnt text and shares one parsed object per file.
 * configurationForFile looks in a cache keyed by full path; on a miss it runs parse and then
 * loadPages on a new object, which enters the cache once both succeed. parse splits the text into
 * key=value lines and checks them while filling the page, glyph and kerning tables, and loadPages
 * fetches the page textures and measures the glyphs against them. A font that fails any check is
 * dropped whole, so lookups work on complete tables.
 */
#include "engine/scene/BMFontConfiguration.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace engine {

static std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    // Built on first use, so the map exists whenever the first caller arrives, even during static
    // initialization.
    static std::map<std::string, RefPtr<BMFontConfiguration>> c;
    return c;
}

// The pointer returned is borrowed: a caller that needs it after purgeCachedData must hold its own
// reference. Failures are not remembered, so the next call for the same file tries again.
BMFontConfiguration* BMFontConfiguration::configurationForFile(const std::string& fntFile) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(fntFile);
    auto it = cache().find(full);
    if (it != cache().end()) return it->second.get();

    if (!fu->isFileExist(full)) {
        log("LabelBMFont: font file %s not found", fntFile.c_str());
        return nullptr;
    }
    RefPtr<BMFontConfiguration> config(new BMFontConfiguration());
    config->release(); // the RefPtr holds the only reference
    config->_fntFile = full;
    std::string error;
    // Page files are named relative to the font: "fonts/a.fnt" gives the directory "fonts/", and a
    // path without a slash gives an empty one.
    size_t slash = full.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    // loadPages works on the page list and glyphs that parse fills, so it must come second; a
    // failed parse skips it.
    if (!config->parse(fu->getStringFromFile(full), error) || !config->loadPages(dir, error)) {
        log("LabelBMFont: refusing %s: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    cache()[full] = config;
    return config.get();
}

// Drops the cache's references. A configuration still held by a label lives on, and the next
// request for its file parses a new object.
void BMFontConfiguration::purgeCachedData() { cache().clear(); }

namespace {

// One "tag key=value key="quoted value" ..." line.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// The line "char id=65 x=2" gives the tag "char" and the values id "65" and x "2". A blank line
// succeeds with an empty tag, a repeated key keeps its last value, and a key without "=" fails the
// line.
bool splitLine(const std::string& line, FntLine& out, std::string& error) {
    size_t i = 0, n = line.size();
    auto skipSpace = [&] { while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag.push_back(line[i++]);
    while (true) {
        skipSpace();
        if (i >= n) return true;
        std::string key;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key.push_back(line[i++]);
        if (i >= n || line[i] != '=' || key.empty()) {
            error = "expected key=value in \"" + out.tag + "\" line";
            return false;
        }
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // A quoted value may hold spaces and ends at the next quote; there is no escape for a
            // quote inside it.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unterminated quote in \"" + out.tag + "\" line";
                return false;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value.push_back(line[i++]);
        }
        out.values[key] = value;
    }
}

// A missing optional key succeeds and leaves out untouched, so the value the caller put there
// beforehand is the default.
bool toInt(const FntLine& line, const char* key, int& out, bool required, std::string& error) {
    auto it = line.values.find(key);
    if (it == line.values.end()) {
        if (required) error = std::string("\"") + line.tag + "\" line lacks " + key;
        return !required;
    }
    const char* s = it->second.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // The whole text must be a number, so "12px" and an empty value fail. The limit of half the
    // int range lets two parsed values be added without overflow.
    if (end == s || *end != '\0' || errno == ERANGE || v < INT_MIN / 2 || v > INT_MAX / 2) {
        error = std::string("bad number for ") + key + ": \"" + it->second + "\"";
        return false;
    }
    out = int(v);
    return true;
}

} // namespace

// Expects a fresh object, because it adds to the tables without clearing them. On failure they
// keep what was read up to the bad line.
bool BMFontConfiguration::parse(const std::string& text, std::string& error) {
    bool haveCommon = false;
    // Stays -1 when the "common" line gives no page count; page ids are then checked against the
    // fixed limit alone.
    int pages = -1;
    size_t lineNo = 0, start = 0;
    std::map<int, std::string> pageFiles;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        FntLine line;
        std::string why;
        auto fail = [&](const std::string& reason) {
            error = "line " + std::to_string(lineNo) + ": " + reason;
            return false;
        };
        if (!splitLine(raw, line, why)) return fail(why);
        if (line.tag.empty()) continue;
        if (line.tag == "info") {
            auto face = line.values.find("face");
            if (face != line.values.end()) _face = face->second;
            if (!toInt(line, "size", _fontSize, false, why)) return fail(why);
        } else if (line.tag == "common") {
            if (!toInt(line, "lineHeight", _lineHeight, true, why) || !toInt(line, "base", _base, false, why) ||
                !toInt(line, "scaleW", _scaleW, false, why) || !toInt(line, "scaleH", _scaleH, false, why) ||
                !toInt(line, "pages", pages, false, why))
                return fail(why);
            if (_lineHeight <= 0) return fail("lineHeight must be positive");
            if (pages == 0 || pages > 256) return fail("page count out of range");
            haveCommon = true;
        } else if (line.tag == "page") {
            int id = -1;
            if (!toInt(line, "id", id, true, why)) return fail(why);
            auto file = line.values.find("file");
            if (file == line.values.end() || file->second.empty()) return fail("page without a file");
            if (id < 0 || id > 255 || (pages > 0 && id >= pages)) return fail("page id out of range");
            if (pageFiles.count(id)) return fail("page " + std::to_string(id) + " given twice");
            pageFiles[id] = file->second;
        } else if (line.tag == "char") {
            int id = 0, x = 0, y = 0, w = 0, h = 0, page = 0;
            Glyph g;
            if (!toInt(line, "id", id, true, why) || !toInt(line, "x", x, true, why) ||
                !toInt(line, "y", y, true, why) || !toInt(line, "width", w, true, why) ||
                !toInt(line, "height", h, true, why) || !toInt(line, "xoffset", g.xOffset, false, why) ||
                !toInt(line, "yoffset", g.yOffset, false, why) || !toInt(line, "xadvance", g.xAdvance, true, why) ||
                !toInt(line, "page", page, false, why))
                return fail(why);
            if (id < 0 || id > 0x10FFFF) return fail("character id out of range");
            if (x < 0 || y < 0 || w < 0 || h < 0) return fail("negative glyph rectangle");
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.page = page;
            // A character id given twice keeps the later glyph.
            _glyphs[char32_t(id)] = g;
        } else if (line.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!toInt(line, "first", first, true, why) || !toInt(line, "second", second, true, why) ||
                !toInt(line, "amount", amount, true, why))
                return fail(why);
            // Both ids share one key, first in the high 32 bits: 65 and 86 give 65 * 2^32 + 86.
            // The cast to uint32_t keeps a negative second from spreading its sign bits over
            // first.
            _kerning[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
        }
        // "chars" and "kernings" only announce counts; other tags belong to newer tools.
    }
    if (!haveCommon) {
        error = "no \"common\" line";
        return false;
    }
    if (pageFiles.empty()) {
        error = "no \"page\" line";
        return false;
    }
    // The map runs in ascending id order, so ids 0 and 2 fail when 2 meets the expected 1.
    // Afterwards a page's id is its index in _pageFiles.
    int expected = 0;
    for (auto& p : pageFiles) {
        if (p.first != expected++) {
            error = "page ids must run from 0 without gaps";
            return false;
        }
        _pageFiles.push_back(p.second);
    }
    // Checked after all lines are read, since "char" lines may come before the "page" lines.
    // loadPages indexes _pages by this number without a check of its own.
    for (auto& g : _glyphs) {
        if (g.second.page < 0 || size_t(g.second.page) >= _pageFiles.size()) {
            error = "character " + std::to_string(uint32_t(g.first)) + " is on a page the file does not have";
            return false;
        }
    }
    return true;
}

bool BMFontConfiguration::loadPages(const std::string& directory, std::string& error) {
    for (auto& file : _pageFiles) {
        Texture2D* tex = TextureCache::getInstance()->addImage(directory + file);
        if (!tex) {
            error = "page texture " + file + " cannot be loaded";
            return false;
        }
        _pages.emplace_back(tex);
    }
    for (auto& g : _glyphs) {
        Texture2D* tex = _pages[size_t(g.second.page)].get();
        const Size& px = tex->getContentSizeInPixels();
        // A glyph at x 250 with width 10 ends at 260 and is refused on a page 256 pixels wide; one
        // ending exactly at 256 passes.
        if (g.second.rect.getMaxX() > px.width || g.second.rect.getMaxY() > px.height) {
            error = "character " + std::to_string(uint32_t(g.first)) + " lies outside its page texture";
            return false;
        }
    }
    return true;
}

// Also null for a valid page number after parse alone, because _pages is filled by loadPages.
Texture2D* BMFontConfiguration::getPageTexture(size_t page) const {
    return page < _pages.size() ? _pages[page].get() : nullptr;
}

// The pointer leads into the glyph table and is good for as long as the configuration lives.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(char32_t c) const {
    auto it = _glyphs.find(c);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    // The key must be packed exactly as in parse; a pair without an entry has no adjustment.
    auto it = _kerning.find((uint64_t(first) << 32) | uint32_t(second));
    return it == _kerning.end() ? 0 : it->second;
}

} // namespace engine
