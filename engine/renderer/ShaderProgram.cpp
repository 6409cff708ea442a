/*
 * Builds a GL program from two sources and sets its uniforms through a per-location copy of the
 * last bytes sent. createWithSources() compiles, binds the attribute slots, links and then looks
 * up the built-in uniforms, in that order. The setters ask cacheUniform() whether a value is new;
 * if so, queued quads are drawn with the old value before the new one is uploaded. Such a change
 * also raises a generation number, which lets the renderer keep quads with different uniform
 * values in separate batches.
 */
#include "engine/renderer/ShaderProgram.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include <cstring>
#include <vector>

namespace engine {

ShaderProgram* ShaderProgram::createWithSources(const char* v, const char* f) {
    auto* p = new ShaderProgram();
    if (p->initWithVertexShaderByteArray(v, f)) {
        // Slot bindings take effect at link time, so they must be in place before link().
        p->addAttribute(kAttributeNamePosition, gl::kVertexAttrib_Position);
        p->addAttribute(kAttributeNameColor, gl::kVertexAttrib_Color);
        p->addAttribute(kAttributeNameTexCoord, gl::kVertexAttrib_TexCoords);
        if (p->link()) {
            p->updateUniforms();
            return autoreleased(p);
        }
    }
    // The destructor releases whatever shaders and program the failed step left behind.
    delete p;
    return nullptr;
}

ShaderProgram::~ShaderProgram() {
    // Queued quads may still use this program, so they are drawn before its GL object goes.
    Renderer::getInstance()->forgetProgram(this);
    if (_vert) glDeleteShader(_vert);
    if (_frag) glDeleteShader(_frag);
    if (_program) gl::deleteProgram(_program);
}

bool ShaderProgram::compile(GLuint* shader, GLenum type, const char* source) {
    if (!source) return false;
    // Every program sees the built-in uniforms without declaring them.
    const char* sources[] = {
        type == GL_FRAGMENT_SHADER ? "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
                                     "uniform mat4 CC_PMatrix;\n"
                                     "uniform mat4 CC_MVMatrix;\n"
                                     "uniform mat4 CC_MVPMatrix;\n"
                                     "uniform sampler2D CC_Texture0;\n"
                                     "//CC INCLUDES END\n\n"
                                   : "uniform mat4 CC_PMatrix;\n"
        "uniform mat4 CC_MVMatrix;\n"
        "uniform mat4 CC_MVPMatrix;\n"
        "uniform sampler2D CC_Texture0;\n"
        "//CC INCLUDES END\n\n",
        source,
    };
    *shader = glCreateShader(type);
    // GL joins the two strings into one source; with null lengths, both must be zero-terminated.
    glShaderSource(*shader, 2, sources, nullptr);
    glCompileShader(*shader);
    GLint ok = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &len);
        // The spare zero byte keeps the text terminated, so an empty log prints as an empty
        // string.
        std::vector<char> buf(static_cast<size_t>(len > 0 ? len : 1) + 1, 0);
        glGetShaderInfoLog(*shader, len, nullptr, buf.data());
        _log = buf.data();
        log("ERROR: Failed to compile %s shader: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment", buf.data());
        return false;
    }
    return true;
}

bool ShaderProgram::initWithVertexShaderByteArray(const char* v, const char* f) {
    _program = glCreateProgram();
    if (!compile(&_vert, GL_VERTEX_SHADER, v) || !compile(&_frag, GL_FRAGMENT_SHADER, f)) return false;
    glAttachShader(_program, _vert);
    glAttachShader(_program, _frag);
    return true;
}

void ShaderProgram::addAttribute(const char* name, GLuint index) { glBindAttribLocation(_program, index, name); }

bool ShaderProgram::link() {
    glLinkProgram(_program);
    // Shaders still attached are only marked for deletion here and go with the program. Zeroing
    // the handles stops the destructor from deleting them twice.
    if (_vert) { glDeleteShader(_vert); _vert = 0; }
    if (_frag) { glDeleteShader(_frag); _frag = 0; }
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(len > 0 ? len : 1) + 1, 0);
        glGetProgramInfoLog(_program, len, nullptr, buf.data());
        _log = buf.data();
        log("ERROR: Failed to link program: %s", buf.data());
        return false;
    }
    return true;
}

void ShaderProgram::updateUniforms() {
    // A uniform the linked program doesn't use has location -1, which cacheUniform() rejects, so
    // setting it does nothing.
    _builtin[kUniformP] = glGetUniformLocation(_program, kUniformPMatrix);
    _builtin[kUniformMV] = glGetUniformLocation(_program, kUniformMVMatrix);
    _builtin[kUniformMVP] = glGetUniformLocation(_program, kUniformMVPMatrix);
    _builtin[kUniformSampler0] = glGetUniformLocation(_program, kUniformSampler);
    use();
    // Unit 0 is where Renderer::flush() binds its texture.
    if (_builtin[kUniformSampler0] != -1) setUniformLocationWith1i(_builtin[kUniformSampler0], 0);
}

void ShaderProgram::use() { gl::useProgram(_program); }

// Asks GL on each call, so keep the result for uniforms that are set often. A null name gives -1,
// which the setters ignore.
GLint ShaderProgram::getUniformLocationForName(const char* name) const {
    return name ? glGetUniformLocation(_program, name) : -1;
}

bool ShaderProgram::cacheUniform(GLint location, const void* data, size_t size) {
    if (location < 0) return false;
    // Compared in place: uploading the same matrices every frame must not allocate.
    std::vector<uint8_t>& cached = _uniformCache[location];
    // The first write counts as a change because the cached bytes are still empty. Bytes are
    // compared, not numbers, so going from 0.0 to -0.0 uploads again.
    if (cached.size() == size && std::memcmp(cached.data(), data, size) == 0) return false;
    // A uniform is about to change: quads queued with the old value draw first.
    Renderer::getInstance()->flush();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    cached.assign(bytes, bytes + size);
    ++_uniformGen;
    return true;
}

void ShaderProgram::setUniformLocationWith1i(GLint l, GLint v) {
    // use() has to follow cacheUniform(), whose flush may have made another program current.
    if (cacheUniform(l, &v, sizeof v)) { use(); glUniform1i(l, v); }
}
void ShaderProgram::setUniformLocationWith1f(GLint l, GLfloat v) {
    if (cacheUniform(l, &v, sizeof v)) { use(); glUniform1f(l, v); }
}
void ShaderProgram::setUniformLocationWith2f(GLint l, GLfloat a, GLfloat b) {
    GLfloat v[2] = {a, b};
    if (cacheUniform(l, v, sizeof v)) { use(); glUniform2f(l, a, b); }
}
void ShaderProgram::setUniformLocationWith4f(GLint l, GLfloat a, GLfloat b, GLfloat c, GLfloat d) {
    GLfloat v[4] = {a, b, c, d};
    if (cacheUniform(l, v, sizeof v)) { use(); glUniform4f(l, a, b, c, d); }
}
void ShaderProgram::setUniformLocationWith4fv(GLint l, const GLfloat* v, unsigned int n) {
    // n counts vectors of four floats: n = 2 compares and sends 32 bytes.
    if (cacheUniform(l, v, sizeof(GLfloat) * 4 * n)) { use(); glUniform4fv(l, GLsizei(n), v); }
}
void ShaderProgram::setUniformLocationWithMatrix4fv(GLint l, const GLfloat* m, unsigned int n) {
    // ES 2.0 accepts only GL_FALSE for transpose, so m must already be column-major.
    if (cacheUniform(l, m, sizeof(GLfloat) * 16 * n)) { use(); glUniformMatrix4fv(l, GLsizei(n), GL_FALSE, m); }
}

// For draws whose vertices are still in node space; Renderer::flush() passes an identity matrix to
// the other overload instead.
void ShaderProgram::setUniformsForBuiltins() { setUniformsForBuiltins(matrix::top(MatrixMode::ModelView)); }

void ShaderProgram::setUniformsForBuiltins(const Mat4& mv) {
    const Mat4& p = matrix::top(MatrixMode::Projection);
    Mat4 mvp = p * mv;
    setUniformLocationWithMatrix4fv(_builtin[kUniformP], p.m, 1);
    setUniformLocationWithMatrix4fv(_builtin[kUniformMV], mv.m, 1);
    setUniformLocationWithMatrix4fv(_builtin[kUniformMVP], mvp.m, 1);
}

} // namespace engine
