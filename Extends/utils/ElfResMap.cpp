/*
 * Keeps static tables keyed by resid and turns a resid into a sprite frame. The lookup tries the
 * frame cache, then the atlas the resid is mapped to, then a single image, first in the default
 * folder and then by the bare resid. Mappings and the folder have to be set before the first
 * lookup that depends on them.
 */
#include "Extends/utils/ElfResMap.h"
#include "engine/platform/FileUtils.h"
#include "Extends/utils/ResidHelper.h"
#include "engine/base/Array.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace elf {

std::map<std::string, std::string> ElfResMap::sResMap;
std::map<std::string, int> ElfResMap::sResTypeMap;
std::map<std::string, float> ElfResMap::sResScale;
bool ElfResMap::sHasDefaultPngDir = true;
std::string ElfResMap::sDefaultPngDir = "image/";

void ElfResMap::put(const char* resid, const char* file) {
    if (!resid || !file) return;
    // A resid belongs to one atlas; mapping it again without clear() in between trips the assert.
    ENGINE_ASSERT(!sResMap.count(resid), "resid is already mapped to an atlas");
    sResMap[resid] = file;
}

// The pointer leads into the map itself, so it must not be used after clear().
const std::string* ElfResMap::get(const char* resid) {
    if (!resid) return nullptr;
    auto it = sResMap.find(resid);
    return it == sResMap.end() ? nullptr : &it->second;
}

const char* ElfResMap::getChars(const char* resid) {
    const std::string* s = get(resid);
    return s ? s->c_str() : nullptr;
}

void ElfResMap::setScale(const char* resid, float scale) {
    if (!resid) return;
    ENGINE_ASSERT(!sResScale.count(resid), "resid already has a scale");
    sResScale[resid] = scale;
}

float ElfResMap::getScale(const char* resid) {
    if (!resid) return 1.0f;
    auto it = sResScale.find(resid);
    return it == sResScale.end() ? 1.0f : it->second;
}

void ElfResMap::putType(const char* resid, int type) {
    // Unlike put and setScale, a repeated call is allowed and replaces the earlier type.
    if (resid) sResTypeMap[resid] = type;
}

int ElfResMap::getType(const char* resid) {
    // -1 stands for a null or unknown resid, so a stored type of -1 can't be told apart from a
    // missing one.
    if (!resid) return -1;
    auto it = sResTypeMap.find(resid);
    return it == sResTypeMap.end() ? -1 : it->second;
}

void ElfResMap::setDefaultPngDir(const char* dir) {
    sHasDefaultPngDir = dir != nullptr;
    sDefaultPngDir = dir ? dir : "";
}

const char* ElfResMap::getDefaultPngDir() { return sHasDefaultPngDir ? sDefaultPngDir.c_str() : nullptr; }

void ElfResMap::clear() {
    sResMap.clear();
    sResTypeMap.clear();
    sResScale.clear();
}

SpriteFrame* ElfResMap::getCCSpriteFrameByResid(const char* resid, Array* frames) {
    if (!ResidHelper::isLegalPic(resid)) return nullptr;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // On a cache hit the function returns before touching `frames`, so a caller can't count on the
    // list being filled.
    if (SpriteFrame* f = cache->spriteFrameByName(resid)) return f;

    auto atlas = sResMap.find(resid);
    if (atlas != sResMap.end()) {
        const std::string& plist = atlas->second;
        cache->addSpriteFramesWithFile(plist);
        if (frames) {
            // The caller's list is emptied first, so afterwards it holds frames of this atlas
            // only.
            frames->removeAllObjects();
            for (const std::string& name : cache->frameNamesOfFile(plist))
                if (SpriteFrame* f = cache->spriteFrameByName(name)) frames->addObject(f);
        }
        SpriteFrame* f = cache->spriteFrameByName(resid);
        // A mapped resid that its atlas lacks ends here with a log line and null; the single-image
        // path is not tried.
        if (!f) log("load %s in plist %s failed!", resid, plist.c_str());
        return f;
    }

    // The default folder first, then the resid as it stands; only the last
    // try may report a missing picture.
    TextureCache* textures = TextureCache::getInstance();
    Texture2D* texture = nullptr;
    if (sHasDefaultPngDir) {
        // The two parts are joined without a separator, so the folder must carry its own slash:
        // "image/" and "a.png" give "image/a.png".
        std::string path = sDefaultPngDir + resid;
        if (FileUtils::getInstance()->isFileExist(path)) texture = textures->addImage(path);
    }
    if (!texture) texture = textures->addImage(resid);
    if (!texture) return nullptr;
    Rect rect;
    // The frame spans the whole texture, since a single image has no atlas rectangle.
    rect.size = texture->getContentSize();
    SpriteFrame* f = SpriteFrame::createWithTexture(texture, rect);
    // Stored under the resid, the frame is found by the cache lookup at the top next time, and
    // later callers share it.
    cache->addSpriteFrame(f, resid);
    return f;
}

} // namespace elf
