#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Texture2D.h"
#include <map>
#include <string>

namespace engine {

class Image;

// Textures by full path. A texture only the cache holds is "unused".
class TextureCache {
public:
    static TextureCache* getInstance();
    static void purgeSharedTextureCache();

    // Loads through the file search (and the resource key); null plus a log line on failure.
    Texture2D* addImage(const std::string& path);
    Texture2D* addUIImage(Image* image, const std::string& key);
    Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Also tells the holders of kept textures (addPurgeListener) to let theirs go.
    void removeUnusedTextures();
    void removeAllTextures();
    // Holders of textures kept outside the cache for reuse: they drop them
    // whenever the cache drops its unused ones, which is what a low-memory
    // purge does. A listener is added once however often it is passed.
    static void addPurgeListener(void (*listener)());
    size_t count() const { return _textures.size(); }
    std::string dumpCachedTextureInfo() const;

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> _textures;
};

} // namespace engine
