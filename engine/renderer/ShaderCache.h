#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/ShaderProgram.h"
#include <map>
#include <string>

namespace engine {

constexpr const char* kShader_PositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
constexpr const char* kShader_PositionColor = "ShaderPositionColor";
constexpr const char* kShader_Position_uColor = "ShaderPosition_uColor";
constexpr const char* kShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
constexpr const char* kShader_PositionTextureETCAlpha = "Shader_PositionTextureETCAlpha";
constexpr const char* kShader_PositionTexture = "ShaderPositionTexture";

// Programs shared by key. The standard ones are built on first use of the cache
// (a GL context must be current).
class ShaderCache {
public:
    static ShaderCache* getInstance();
    static void purgeSharedShaderCache();

    ShaderProgram* programForKey(const std::string& key);
    void addProgram(ShaderProgram* program, const std::string& key);
    void loadDefaultShaders();
    // Rebuilds the standard programs after the GL context was lost.
    void reloadDefaultShaders();

private:
    ShaderCache() = default;
    std::map<std::string, RefPtr<ShaderProgram>> _programs;
    bool _loaded = false;
};

} // namespace engine
