/*
 * Maps string keys to shared shader programs and builds the standard set from source when
 * getInstance() first creates the cache. Lookups return a bare pointer that the map's RefPtr keeps
 * alive, so a caller that holds it across a purge, a reload or a replaced key needs its own
 * reference.
 */
#include "engine/renderer/ShaderCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/Shaders.h"

namespace engine {

static ShaderCache* sShaderCache = nullptr;

ShaderCache* ShaderCache::getInstance() {
    if (!sShaderCache) {
        sShaderCache = new ShaderCache();
        sShaderCache->loadDefaultShaders();
    }
    return sShaderCache;
}

void ShaderCache::purgeSharedShaderCache() {
    delete sShaderCache;
    sShaderCache = nullptr;
}

ShaderProgram* ShaderCache::programForKey(const std::string& key) {
    auto it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second.get();
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    // Null is ignored; an existing key is overwritten, which drops the cache's hold on the old
    // program.
    if (program) _programs[key] = program;
}

void ShaderCache::loadDefaultShaders() {
    struct Def {
        const char* key;
        const char* vert;
        const char* frag;
    };
    const Def defs[] = {
        {kShader_PositionTextureColor, shaders::PositionTextureColor_vert, shaders::PositionTextureColor_frag},
        {kShader_PositionTextureColorAlphaTest, shaders::PositionTextureColor_vert,
         shaders::PositionTextureColorAlphaTest_frag},
        {kShader_PositionColor, shaders::PositionColor_vert, shaders::PositionColor_frag},
        {kShader_Position_uColor, shaders::Position_uColor_vert, shaders::Position_uColor_frag},
        {kShader_PositionTextureA8Color, shaders::PositionTextureColor_vert, shaders::PositionTextureA8Color_frag},
        {kShader_PositionTextureETCAlpha, shaders::PositionTextureColor_vert, shaders::PositionTextureETCAlpha_frag},
        {kShader_PositionTexture, shaders::PositionTexture_vert, shaders::PositionTexture_frag},
    };
    for (const auto& d : defs) {
        ShaderProgram* p = ShaderProgram::createWithSources(d.vert, d.frag);
        // One failed build doesn't stop the others; on a fresh or cleared map, programForKey()
        // then returns null for that key.
        if (!p) {
            log("ShaderCache: failed to build %s", d.key);
            continue;
        }
        _programs[d.key] = p;
    }
    _loaded = true;
}

void ShaderCache::reloadDefaultShaders() {
    // This empties the whole map, so programs put in with addProgram() go too and must be added
    // again.
    _programs.clear();
    loadDefaultShaders();
}

} // namespace engine
