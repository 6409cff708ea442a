/*
 * Keeps a shared table of sprite frames by name and fills it from atlas property lists. A file
 * load resolves the plist path, obtains a texture, and passes the parsed dictionary to
 * addSpriteFramesWithDictionary, which turns the entries into frames. Lookups try the frame names
 * first and then the aliases. _loadedFiles records which plists were read, letting the
 * single-argument loader skip repeats; removals that may leave a plist incomplete clear those
 * records so that it can be read again.
 */
#include "engine/scene/SpriteFrameCache.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {

static SpriteFrameCache* sFrameCache = nullptr;

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!sFrameCache) sFrameCache = new SpriteFrameCache();
    return sFrameCache;
}

void SpriteFrameCache::purgeSharedSpriteFrameCache() {
    // Destroys the table and its references to the frames. Pointers obtained from getInstance
    // before this become invalid, and the next getInstance call starts with an empty cache.
    delete sFrameCache;
    sFrameCache = nullptr;
}

// ------------------------------------------------------------ string forms

static std::vector<float> numbersIn(const std::string& s) {
    // Collects the numbers in order and skips braces, commas and other text, so "{{2,3},{40,50}}"
    // gives 2, 3, 40, 50.
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot passes the test above but strtof consumes nothing. Stepping over
            // it keeps the loop from running forever.
            if (end == p) { ++p; continue; }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

Point pointFromString(const std::string& s) {
    auto n = numbersIn(s);
    // Text with fewer than two numbers gives a default Point; numbers after the second are
    // ignored.
    return n.size() >= 2 ? Point(n[0], n[1]) : Point();
}

Size sizeFromString(const std::string& s) {
    auto n = numbersIn(s);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size();
}

Rect rectFromString(const std::string& s) {
    auto n = numbersIn(s);
    // All four numbers are required: "{{1,2},{3}}" yields three, so the result is a default Rect
    // rather than a partly filled one.
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

// ------------------------------------------------------------ loading

static std::string str(Dictionary* d, const char* key) {
    // A null dictionary or a null lookup result reads as empty text, which the string parsers
    // above turn into default values.
    const String* s = d ? d->valueForKey(key) : nullptr;
    return s ? s->str() : std::string();
}
static float num(Dictionary* d, const char* key) {
    const String* s = d ? d->valueForKey(key) : nullptr;
    return s ? s->floatValue() : 0.f;
}
static bool flag(Dictionary* d, const char* key) {
    const String* s = d ? d->valueForKey(key) : nullptr;
    // Accepts the exact word "true" as well as whatever boolValue treats as true; a null value
    // counts as false.
    return s && (s->str() == "true" || s->boolValue());
}

// Creates one frame per usable entry, reading keys according to the metadata's format number.
// Entries that are not dictionaries are skipped, and an unsupported format adds nothing.
void SpriteFrameCache::addSpriteFramesWithDictionary(Dictionary* dict, Texture2D* texture) {
    if (!dict) return;
    // dynamic_cast of a null pointer gives null, so a missing key and a value of the wrong type
    // are handled by the same check below.
    auto* framesDict = dynamic_cast<Dictionary*>(dict->objectForKey("frames"));
    auto* metadata = dynamic_cast<Dictionary*>(dict->objectForKey("metadata"));
    if (!framesDict) {
        log("SpriteFrameCache: atlas without a frames dictionary");
        return;
    }
    // An atlas without metadata, or without a format value, is read as format 0.
    int format = metadata ? int(num(metadata, "format")) : 0;
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: unsupported atlas format %d", format);
        return;
    }
    for (auto& entry : framesDict->entries()) {
        auto* fd = dynamic_cast<Dictionary*>(entry.value.get());
        if (!fd) continue;
        const std::string& name = entry.key;
        // Skipping here also leaves out the aliases listed by the repeated entry.
        if (_frames.count(name)) continue; // the first atlas to name a frame keeps it
        SpriteFrame* frame = nullptr;
        if (format == 0) {
            float x = num(fd, "x"), y = num(fd, "y"), w = num(fd, "width"), h = num(fd, "height");
            float ox = num(fd, "offsetX"), oy = num(fd, "offsetY");
            // Negative original sizes are made positive. A zero size is only logged, and the frame
            // is still created with it.
            float ow = std::fabs(num(fd, "originalWidth")), oh = std::fabs(num(fd, "originalHeight"));
            if (ow == 0 || oh == 0) log("SpriteFrameCache: frame %s has no original size", name.c_str());
            frame = SpriteFrame::createWithTexture(texture, Rect(x, y, w, h), false, Point(ox, oy), Size(ow, oh));
        } else if (format == 1 || format == 2) {
            Rect r = rectFromString(str(fd, "frame"));
            // The rotated key counts only in format 2; a format 1 entry that sets it still gives
            // an unrotated frame.
            bool rotated = format == 2 && flag(fd, "rotated");
            Point off = pointFromString(str(fd, "offset"));
            Size src = sizeFromString(str(fd, "sourceSize"));
            frame = SpriteFrame::createWithTexture(texture, r, rotated, off, src);
        } else {
            Size spriteSize = sizeFromString(str(fd, "spriteSize"));
            Point off = pointFromString(str(fd, "spriteOffset"));
            Size src = sizeFromString(str(fd, "spriteSourceSize"));
            Rect tr = rectFromString(str(fd, "textureRect"));
            bool rotated = flag(fd, "textureRotated");
            if (auto* aliases = dynamic_cast<Array*>(fd->objectForKey("aliases"))) {
                // Each alias maps to the frame's real name, not to the frame itself. If two
                // entries list the same alias, the later one wins, unlike frame names, where the
                // first is kept.
                for (auto& a : *aliases)
                    if (auto* s = dynamic_cast<String*>(a.get())) _aliases[s->str()] = name;
            }
            // Only the origin of textureRect is used; the size comes from spriteSize. An origin of
            // (2, 2) and a spriteSize of (30, 40) give the rectangle (2, 2, 30, 40).
            frame = SpriteFrame::createWithTexture(texture, Rect(tr.origin, spriteSize), rotated, off, src);
        }
        // The map's RefPtr retains the autoreleased frame, which keeps it alive in the cache.
        _frames[name] = frame;
    }
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // This overload does not consult _loadedFiles, so it parses the plist on each call.
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    Dictionary* dict = Plist::dictionaryWithContentsOfFile(full);
    if (!dict) {
        log("SpriteFrameCache: cannot read atlas %s", plist.c_str());
        return false;
    }
    size_t before = _frames.size();
    std::vector<std::string> names;
    if (auto* fd = dynamic_cast<Dictionary*>(dict->objectForKey("frames")))
        for (auto& e : fd->entries()) names.push_back(e.key);
    addSpriteFramesWithDictionary(dict, texture);
    (void)before;
    // Keyed by the resolved path, so different spellings that resolve to the same file share one
    // record.
    _loadedFiles[full] = names;
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // The texture is loaded first, so a failed image leaves the plist unread and the cache
    // unchanged.
    Texture2D* tex = TextureCache::getInstance()->addImage(textureFile);
    if (!tex) {
        log("SpriteFrameCache: couldn't load texture %s for %s", textureFile.c_str(), plist.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, tex);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // A recorded plist returns at once, without parsing it or asking for its texture again.
    if (_loadedFiles.count(full)) return true;
    Dictionary* dict = Plist::dictionaryWithContentsOfFile(full);
    if (!dict) {
        log("SpriteFrameCache: cannot read atlas %s", plist.c_str());
        return false;
    }
    std::string texturePath;
    if (auto* md = dynamic_cast<Dictionary*>(dict->objectForKey("metadata"))) texturePath = str(md, "textureFileName");
    if (!texturePath.empty()) {
        // Relative to the plist's folder.
        size_t slash = full.find_last_of('/');
        // For "/a/b/hero.plist" and the texture name "hero.png", this gives "/a/b/hero.png". A
        // name starting with '/' is used as it stands.
        if (slash != std::string::npos && texturePath[0] != '/') texturePath = full.substr(0, slash + 1) + texturePath;
    } else {
        texturePath = full;
        size_t dot = texturePath.find_last_of('.');
        // Swaps the extension, so "/a/b/hero.plist" leads to "/a/b/hero.png".
        if (dot != std::string::npos) texturePath.erase(dot);
        texturePath += ".png";
    }
    Texture2D* tex = TextureCache::getInstance()->addImage(texturePath);
    // Failing before any frame is added or the file is recorded means a later call makes a full
    // new attempt.
    if (!tex) {
        log("SpriteFrameCache: couldn't load texture %s", texturePath.c_str());
        return false;
    }
    std::vector<std::string> names;
    if (auto* fd = dynamic_cast<Dictionary*>(dict->objectForKey("frames")))
        for (auto& e : fd->entries()) names.push_back(e.key);
    addSpriteFramesWithDictionary(dict, tex);
    _loadedFiles[full] = names;
    return true;
}

bool SpriteFrameCache::isPlistLoaded(const std::string& plist) const {
    // Reports the load record, not the frames themselves. It can turn false while frames from the
    // plist remain, since several removals clear all records.
    return _loadedFiles.count(FileUtils::getInstance()->fullPathForFilename(plist)) > 0;
}

std::vector<std::string> SpriteFrameCache::frameNamesOfFile(const std::string& plist) const {
    auto it = _loadedFiles.find(FileUtils::getInstance()->fullPathForFilename(plist));
    return it == _loadedFiles.end() ? std::vector<std::string>() : it->second;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Replaces a frame already stored under this name, unlike an atlas load. A null frame is
    // ignored and leaves the old one in place.
    if (frame) _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    // The pointer is borrowed from the cache; a caller that keeps it past a removal must retain
    // it.
    if (it != _frames.end()) return it->second.get();
    auto a = _aliases.find(name);
    if (a != _aliases.end()) {
        // Aliases are followed for one step only. If the frame an alias points to has been
        // removed, the lookup ends in null.
        it = _frames.find(a->second);
        if (it != _frames.end()) return it->second.get();
    }
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto a = _aliases.find(name);
    if (a != _aliases.end()) {
        // Removing by alias drops the underlying frame, so its real name and its other aliases
        // stop resolving too.
        _frames.erase(a->second);
        _aliases.erase(a);
    } else {
        _frames.erase(name);
    }
    _loadedFiles.clear(); // a later add of the same file must be allowed to restore the frame
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _aliases.clear();
    _loadedFiles.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 means the cache's own reference is the only one left.
        if (it->second->retainCount() == 1) {
            log("SpriteFrameCache: removing unused frame: %s", it->first.c_str());
            // Erasing invalidates the current iterator, so the loop continues from the one erase
            // returns.
            it = _frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // If nothing was removed, the records still hold and repeated loads can go on being skipped.
    if (removed) _loadedFiles.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = _loadedFiles.find(full);
    // Does nothing for a plist without a record, including one whose record was cleared by another
    // removal.
    if (it == _loadedFiles.end()) return;
    for (auto& n : it->second) _frames.erase(n);
    _loadedFiles.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // Compares texture pointers, so a frame goes only if it uses this very texture object.
        if (it->second->getTexture() == texture) it = _frames.erase(it);
        else ++it;
    }
    _loadedFiles.clear();
}

} // namespace engine
