#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/GL.h"
#include <string>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Names of the attributes and built-in uniforms every program shares.
constexpr const char* kAttributeNamePosition = "a_position";
constexpr const char* kAttributeNameColor = "a_color";
constexpr const char* kAttributeNameTexCoord = "a_texCoord";
constexpr const char* kUniformPMatrix = "CC_PMatrix";
constexpr const char* kUniformMVMatrix = "CC_MVMatrix";
constexpr const char* kUniformMVPMatrix = "CC_MVPMatrix";
constexpr const char* kUniformSampler = "CC_Texture0";
constexpr const char* kUniformAlphaTestValue = "CC_alpha_value";

class ShaderProgram : public Ref {
public:
    enum BuiltinUniform { kUniformP, kUniformMV, kUniformMVP, kUniformSampler0, kUniformCount };

    static ShaderProgram* createWithSources(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram() override;

    // Compiles both shaders; logs the compiler's message on failure.
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
    void addAttribute(const char* name, GLuint index);
    bool link();
    void updateUniforms();
    void use();
    // Uploads the projection, model-view and their product from the matrix stack.
    void setUniformsForBuiltins();
    // Same, with an explicit model-view (the quad renderer draws pre-transformed vertices).
    void setUniformsForBuiltins(const Mat4& modelView);

    GLint getUniformLocationForName(const char* name) const;
    void setUniformLocationWith1i(GLint location, GLint v);
    void setUniformLocationWith1f(GLint location, GLfloat v);
    void setUniformLocationWith2f(GLint location, GLfloat a, GLfloat b);
    void setUniformLocationWith4f(GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d);
    void setUniformLocationWith4fv(GLint location, const GLfloat* v, unsigned int count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* m, unsigned int count);

    GLuint getProgram() const { return _program; }
    GLint builtinUniform(BuiltinUniform u) const { return _builtin[u]; }
    const std::string& getLog() const { return _log; }
    // Changes with any uniform upload, so the quad renderer can tell when a
    // program's state moved under queued quads.
    unsigned int uniformGeneration() const { return _uniformGen; }

    ShaderProgram() = default;

private:
    bool compile(GLuint* shader, GLenum type, const char* source);
    bool cacheUniform(GLint location, const void* data, size_t size);

    GLuint _program = 0, _vert = 0, _frag = 0;
    GLint _builtin[kUniformCount] = {-1, -1, -1, -1};
    std::unordered_map<GLint, std::vector<uint8_t>> _uniformCache;
    std::string _log;
    unsigned int _uniformGen = 0;
};

} // namespace engine
