/*
 * Shares textures by key, so that an image file is loaded once and later requests get the same
 * texture. addImage uses the full path as key, addUIImage the caller's own, and the lookup and
 * removal by key try the string as given before resolving it to a path. The map holds a reference
 * to each texture, and the pointers returned are not retained for the caller, who must retain what
 * is to outlast its removal from the cache. Purge listeners are told after a bulk removal.
 */
#include "engine/renderer/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include <algorithm>
#include <vector>

namespace engine {

static TextureCache* sTextureCache = nullptr;

namespace {
// Outlives the cache itself (purgeSharedTextureCache): holders register once.
std::vector<void (*)()>& purgeListeners() {
    // Built on first use, so listeners can register during static initialisation, and not deleted,
    // so the list stays valid at exit.
    static auto* listeners = new std::vector<void (*)()>();
    return *listeners;
}
void notifyPurgeListeners() {
    std::vector<void (*)()> copy = purgeListeners(); // a listener may add another
    for (auto fn : copy) fn();
}
} // namespace

void TextureCache::addPurgeListener(void (*listener)()) {
    auto& l = purgeListeners();
    // Null is ignored, and adding the same function twice keeps one entry.
    if (listener && std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

TextureCache* TextureCache::getInstance() {
    if (!sTextureCache) sTextureCache = new TextureCache();
    return sTextureCache;
}

void TextureCache::purgeSharedTextureCache() {
    delete sTextureCache;
    sTextureCache = nullptr;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // Looking up the resolved path lets different spellings of one file share a texture whenever
    // they resolve to the same string.
    auto it = _textures.find(full);
    if (it != _textures.end()) return it->second.get();
    RefPtr<Image> image = RefPtr<Image>::adopt(new Image());
    if (!image->initWithImageFile(full)) {
        log("TextureCache: cannot load image %s", path.c_str());
        return nullptr;
    }
    // The upload copies the pixels, so the image is not needed beyond this function.
    Texture2D* tex = Texture2D::createWithImage(image);
    if (!tex) {
        log("TextureCache: cannot create texture from %s", path.c_str());
        return nullptr;
    }
    tex->setPath(full);
    _textures[full] = tex;
    return tex;
}

Texture2D* TextureCache::addUIImage(Image* image, const std::string& key) {
    if (!image) return nullptr;
    // An empty key skips the cache: each call makes a new autoreleased texture that the caller
    // must retain to keep.
    if (!key.empty()) {
        auto it = _textures.find(key);
        if (it != _textures.end()) return it->second.get();
    }
    Texture2D* tex = Texture2D::createWithImage(image);
    if (tex && !key.empty()) {
        tex->setPath(key);
        _textures[key] = tex;
    }
    return tex;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    // Second try for textures stored by addImage under their full path.
    if (it == _textures.end()) it = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture) it = _textures.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (_textures.erase(key) == 0) _textures.erase(FileUtils::getInstance()->fullPathForFilename(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means the map holds the last reference. Textures waiting in an autorelease
        // pool still count higher and stay until a later call.
        if (it->second->retainCount() == 1) {
            log("TextureCache: removing unused texture: %s", it->first.c_str());
            // Goes on from the iterator erase returns, since the erased one is no longer valid.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the loop, so a listener that changes the cache cannot upset the iteration.
    notifyPurgeListeners();
}

void TextureCache::removeAllTextures() {
    _textures.clear();
    notifyPurgeListeners();
}

std::string TextureCache::dumpCachedTextureInfo() const {
    std::string out;
    double totalKB = 0;
    for (auto& kv : _textures) {
        auto* t = kv.second.get();
        // Reckons four bytes per pixel, so 512 x 512 counts as 1024 KB.
        double kb = double(t->getPixelsWide()) * t->getPixelsHigh() * 4 / 1024.0;
        totalKB += kb;
        char line[512];
        snprintf(line, sizeof line, "\"%s\" rc=%u id=%u %u x %u %.1f KB\n", kv.first.c_str(), t->retainCount(),
                 t->getName(), t->getPixelsWide(), t->getPixelsHigh(), kb);
        out += line;
    }
    char tail[128];
    snprintf(tail, sizeof tail, "TextureCache: %zu textures, %.1f KB\n", _textures.size(), totalKB);
    return out + tail;
}

} // namespace engine
