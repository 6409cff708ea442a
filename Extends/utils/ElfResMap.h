#pragma once
#include <map>
#include <string>

namespace engine {
class Array;
class SpriteFrame;
} // namespace engine

namespace elf {

// Where the images named by resids live: the atlas that holds a resid, the
// scale a reduced image is stored at, a type number kept for scripts, and the
// folder single images are read from.
class ElfResMap {
public:
    static void put(const char* resid, const char* file);
    static const std::string* get(const char* resid);
    static const char* getChars(const char* resid);
    static void setScale(const char* resid, float scale);
    static float getScale(const char* resid);
    static void putType(const char* resid, int type);
    static int getType(const char* resid);
    // Null removes the folder.
    static void setDefaultPngDir(const char* dir);
    static const char* getDefaultPngDir();
    // Empties the three maps; the default folder stays.
    static void clear();

    // The frame a resid names, loading its atlas or its single image on first
    // use; null for an illegal or missing resid. When `frames` is given and an
    // atlas is loaded, it receives every frame of that atlas.
    static engine::SpriteFrame* getCCSpriteFrameByResid(const char* resid, engine::Array* frames = nullptr);

    static std::map<std::string, std::string> sResMap;
    static std::map<std::string, int> sResTypeMap;
    static std::map<std::string, float> sResScale;
    static bool sHasDefaultPngDir;
    static std::string sDefaultPngDir;
};

} // namespace elf
