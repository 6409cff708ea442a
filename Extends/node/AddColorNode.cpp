/*
 * Draws one textured quad with a private shader program that multiplies the texel by the vertex
 * colour and then adds a constant. initWithTexture installs the program after the base class has
 * set the sprite up, and buildCustomUniforms caches where the constant lives in it. setAddColor
 * merely stores four floats; draw uploads them before drawing, so a new colour shows at the next
 * draw.
 */
#include "Extends/node/AddColorNode.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Shaders.h"
#include "engine/renderer/Texture2D.h"
#include <cstddef>

using namespace engine;

namespace elf {

namespace {
const char* const kAddColorFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 AddColor;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord) + AddColor;
}
)";

void logGLError(const char* step) {
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) log("OpenGL error 0x%04X in %s %s %d\n", unsigned(e), __FILE__, step, __LINE__);
}
} // namespace

AddColorNode* AddColorNode::create() {
    auto* n = new AddColorNode();
    if (n->init()) return autoreleased(n);
    delete n;
    return nullptr;
}

bool AddColorNode::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!ElfNode::initWithTexture(texture, rect, rotated)) return false;
    initShader();
    return true;
}

void AddColorNode::initShader() {
    // createWithSources binds a_position 0, a_color 1, a_texCoord 2, links and
    // looks the standard uniforms up.
    ShaderProgram* program = ShaderProgram::createWithSources(shaders::PositionTextureColor_vert, kAddColorFrag);
    logGLError("initShader");
    if (!program) {
        log("AddColorNode: the additive program does not build");
        return;
    }
    // The qualified call is needed: this class's own setShaderProgram is an empty override, so an
    // unqualified call would drop the program.
    ElfNode::setShaderProgram(program);
    // A uniform location belongs to one linked program, so it is looked up once the program is in
    // place; -1 stands for no program or no such uniform.
    buildCustomUniforms();
    program->updateUniforms();
    logGLError("initShader");
}

void AddColorNode::setShaderProgram(ShaderProgram*) {}

void AddColorNode::buildCustomUniforms() {
    ShaderProgram* p = getShaderProgram();
    _location = p ? p->getUniformLocationForName("AddColor") : -1;
}

void AddColorNode::setAddColor(float r, float g, float b, float a) {
    _addColor[0] = r;
    _addColor[1] = g;
    _addColor[2] = b;
    _addColor[3] = a;
}

void AddColorNode::updateAddColorToShader() {
    ShaderProgram* p = getShaderProgram();
    if (p && _location != -1) p->setUniformLocationWith4fv(_location, _addColor, 1);
}

void AddColorNode::draw() {
    if (_debug) drawDebugOutline();
    Texture2D* tex = _texture.get();
    ShaderProgram* p = getShaderProgram();
    if (!_imageShown || !tex || !p) return;
    gl::beginCustomDraw();
    gl::enableVertexAttribs(gl::kVertexAttribFlag_PosColorTex);
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    p->use();
    p->setUniformsForBuiltins();
    // Uniform uploads act on the program in use, so this has to follow use().
    updateAddColorToShader();
    gl::bindTexture2D(tex->getName());
    // With no buffer bound, the attribute pointers below are read as addresses in client memory,
    // here straight into _quad.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(&_quad);
    glVertexAttribPointer(gl::kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, vertices));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(gl::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Renderer::getInstance()->addDrawCalls(1);
}

} // namespace elf
