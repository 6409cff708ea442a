/*
 * Draws a sprite image in luma grey by swapping in a shader program of its own. Initialisation and
 * setGrayEnabled() pick the program and set _grayEnabled, and draw() reads that flag to choose
 * between the base class's drawing and a hand-issued quad. The shader weights add up to 1, so
 * white stays white, while pure red becomes a grey of 0.299. Program changes go straight to
 * Node::setShaderProgram(), because the override here ignores its callers.
 */
#include "Extends/node/ElfGrayNode.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Shaders.h"
#include "engine/renderer/Texture2D.h"

#include <cstddef>

using namespace engine;

namespace elf {

namespace {

// Luma of the sampled colour; the vertex colour is deliberately left out.
const char* kGrayFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    vec4 c = texture2D(u_texture, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

// Attribute locations are bound before link(), since OpenGL applies them at link time. The sampler
// is pointed at texture unit 0. If compiling or linking fails, control falls through to the delete
// and the caller gets null.
ShaderProgram* buildGrayProgram() {
    auto* p = new ShaderProgram();
    if (p->initWithVertexShaderByteArray(shaders::PositionTextureColor_vert, kGrayFrag)) {
        p->addAttribute(kAttributeNamePosition, gl::kVertexAttrib_Position);
        p->addAttribute(kAttributeNameColor, gl::kVertexAttrib_Color);
        p->addAttribute(kAttributeNameTexCoord, gl::kVertexAttrib_TexCoords);
        if (p->link()) {
            p->updateUniforms();
            p->setUniformLocationWith1i(p->getUniformLocationForName("u_texture"), 0);
            return autoreleased(p);
        }
    }
    delete p;
    return nullptr;
}

} // namespace

ElfGrayNode* ElfGrayNode::create() {
    auto* node = new ElfGrayNode();
    if (node->init()) return autoreleased(node);
    delete node;
    return nullptr;
}

// A grey program that fails to build does not fail the initialisation: the node is still usable,
// in colour.
bool ElfGrayNode::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!ElfNode::initWithTexture(texture, rect, rotated)) return false;
    setGrayEnabled(true);
    return true;
}

// ElfNode::init() and updateProgram() both call this virtual after a program may already be set,
// so an empty body is what keeps the grey one.
void ElfGrayNode::setShaderProgram(ShaderProgram*) {}

void ElfGrayNode::setGrayEnabled(bool enabled) {
    // Without this check a repeated enable would compile and link another program, as the grey one
    // is built per node and not taken from the cache.
    if (enabled == _grayEnabled) return;
    if (enabled) {
        ShaderProgram* program = buildGrayProgram();
        if (!program) {
            log("ElfGrayNode: the grey program did not build; the image stays in colour");
            return;
        }
        Node::setShaderProgram(program);
    } else {
        Node::setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor));
    }
    // Reached only when a program was set. After a failed build the flag stays false, so draw()
    // keeps using the colour path and a later call tries again.
    _grayEnabled = enabled;
}

void ElfGrayNode::draw() {
    if (!_grayEnabled) {
        ElfNode::draw();
        return;
    }
    // The texture decides, not whether the image is shown: a node whose new
    // image is missing still draws the one it holds.
    Texture2D* texture = getTexture();
    if (!texture || !_shaderProgram) return;
    gl::beginCustomDraw();
    gl::enableVertexAttribs(gl::kVertexAttribFlag_PosColorTex);
    gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    gl::bindTexture2D(texture->getName());
    // With no buffer bound, OpenGL reads the attribute pointers below as client memory addresses,
    // which is what the offsets into _quad are.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(&_quad);
    glVertexAttribPointer(gl::kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, vertices));
    glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(gl::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(V3F_C4B_T2F, texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    Renderer::getInstance()->addDrawCalls(1);
}

} // namespace elf
