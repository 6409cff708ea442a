#pragma once
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include <vector>
#include "engine/base/RefPtr.h"
#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

// Named sprite frames, filled from atlas property lists (formats 0 to 3).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void purgeSharedSpriteFrameCache();

    // The texture is named by the plist's metadata, else the plist name with ".png".
    // Returns false (and logs) when the plist cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFramesWithDictionary(Dictionary* dict, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isPlistLoaded(const std::string& plist) const;

    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    size_t count() const { return _frames.size(); }
    // Names of the frames a plist added, in document order.
    std::vector<std::string> frameNamesOfFile(const std::string& plist) const;

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    std::map<std::string, std::string> _aliases;
    std::map<std::string, std::vector<std::string>> _loadedFiles; // full plist path -> frame names
};

// "{x,y}", "{w,h}" and "{{x,y},{w,h}}" as atlas plists write them.
Point pointFromString(const std::string& s);
Size sizeFromString(const std::string& s);
Rect rectFromString(const std::string& s);

} // namespace engine
