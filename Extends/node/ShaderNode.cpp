/*
 * Draws the node's quad with raw GL calls through a program that can be built from shader files.
 * setShaderVertFrag reads and builds the program, then has the parameter locations looked up;
 * setVect only stores values, and draw uploads them through setCustomUniforms each time. The image
 * setters put the node's program back after the base class has run.
 */
#include "Extends/node/ShaderNode.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Shaders.h"
#include "engine/renderer/Texture2D.h"
#include <cstddef>
#include <cstdio>

using namespace engine;

namespace elf {

namespace {
// The whole file, or false when it cannot be found or is empty.
bool readSource(const char* file, std::string& out) {
    if (!file || !*file) return false;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    if (path.empty() || !fu->isFileExist(path)) return false;
    out = fu->getStringFromFile(path);
    return !out.empty();
}
} // namespace

ShaderNode* ShaderNode::create() {
    auto* n = new ShaderNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

bool ShaderNode::init() {
    if (!ElfNode::init()) return false;
    // The qualified call goes straight to the base setter; until shader files are set, the node
    // draws with this standard program.
    ElfNode::setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    return true;
}

void ShaderNode::setShaderVertFrag(const char* vertexFile, const char* fragmentFile) {
    std::string frag, vert;
    // Both sources are read and built before anything is replaced, so each early return leaves the
    // old program and its locations working together.
    if (!readSource(fragmentFile, frag)) {
        log("ShaderNode: cannot read fragment shader %s; the program is kept", fragmentFile ? fragmentFile : "(null)");
        return;
    }
    if (vertexFile) {
        // Only a null name selects the standard shader: an empty one fails to read and ends the
        // call.
        if (!readSource(vertexFile, vert)) {
            log("ShaderNode: cannot read vertex shader %s; the program is kept", vertexFile);
            return;
        }
    } else {
        vert = shaders::PositionTextureColor_vert;
    }
    // createWithSources binds a_position 0, a_color 1, a_texCoord 2, links and
    // looks the standard uniforms up.
    ShaderProgram* program = ShaderProgram::createWithSources(vert.c_str(), frag.c_str());
    if (!program) {
        log("ShaderNode: shaders %s / %s do not build; the program is kept", vertexFile ? vertexFile : "(standard)",
            fragmentFile);
        return;
    }
    ElfNode::setShaderProgram(program);
    // Locations belong to one linked program, so they must be looked up again whenever it changes.
    buildCustomUniforms();
}

void ShaderNode::buildCustomUniforms() {
    ShaderProgram* p = getShaderProgram();
    for (int i = 0; i < 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "params%d", i);
        _location[i] = p ? p->getUniformLocationForName(name) : -1;
    }
}

void ShaderNode::setVect(int index, float x, float y, float z, float w) {
    if (index < 0 || index > 1) {
        log("Index Out Of Array Bounds.");
        return;
    }
    _vect[index][0] = x;
    _vect[index][1] = y;
    _vect[index][2] = z;
    _vect[index][3] = w;
}

void ShaderNode::setCustomUniforms() {
    ShaderProgram* p = getShaderProgram();
    if (!p) return;
    for (int i = 0; i < 2; ++i)
        if (_location[i] != -1) p->setUniformLocationWith4fv(_location[i], _vect[i], 1);
    p->setUniformsForBuiltins();
}

void ShaderNode::setResid(const char* resid) {
    // Holds the program across the base call, which might otherwise drop the last reference to it
    // before it is put back.
    RefPtr<ShaderProgram> keep(getShaderProgram());
    ElfNode::setResid(resid);
    if (keep) ElfNode::setShaderProgram(keep.get());
}

void ShaderNode::setTexture(Texture2D* texture) {
    // A deferred image arrives here too; the node's program must survive it.
    RefPtr<ShaderProgram> keep(getShaderProgram());
    ElfNode::setTexture(texture);
    if (keep) ElfNode::setShaderProgram(keep.get());
}

void ShaderNode::draw() {
    Texture2D* tex = getCurrentTexture();
    ShaderProgram* p = getShaderProgram();
    if (!tex || !p) return;
    // Quads queued earlier must be drawn before the raw GL calls below change the state.
    gl::beginCustomDraw();
    gl::enableVertexAttribs(gl::kVertexAttribFlag_PosColorTex);
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    // Must come before the uniforms are set, since GL writes them to the program in use.
    p->use();
    setCustomUniforms();
    gl::bindTexture2D(tex->getName());
    // With no buffer bound, the pointers below are read as addresses in _quad; with one bound, GL
    // would take them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(&_quad);
    glVertexAttribPointer(gl::kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, vertices));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(gl::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, texCoords));
    // Four corners make two triangles, taken in the order they lie in _quad.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Renderer::getInstance()->addDrawCalls(1);
}

} // namespace elf
