/*
 * Keeps a copy of the GL state set through it, so a setter whose value is already in force makes
 * no GL call. The scissor, stencil and depth setters flush the quad renderer before they change
 * anything, because queued quads must draw under the old state. The program, blend, texture and
 * attribute setters don't flush: the renderer's own flush calls them to set up its draw. The copy
 * holds only while changes go through here; after raw GL changes or a new context,
 * invalidateStateCache() makes the setters issue their calls again.
 */
#include "engine/renderer/GLStateCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

namespace engine {
namespace gl {

namespace {
constexpr int kMaxUnits = 8;
// ~0u here and -1 below mean unknown: they match no real name or setting, so the next setter call
// reaches GL.
GLuint sProgram = ~0u;
GLenum sBlendSrc = ~0u, sBlendDst = ~0u;
GLuint sTextures[kMaxUnits];
GLuint sActiveUnit = ~0u;
unsigned int sAttribs = 0;
bool sAttribsKnown = false;
int sScissor = -1, sStencil = -1, sDepth = -1;
GLint sScissorBox[4] = {-1, -1, -1, -1};

void flush() { Renderer::getInstance()->flush(); }
} // namespace

void invalidateStateCache() {
    sProgram = ~0u;
    sBlendSrc = sBlendDst = ~0u;
    for (auto& t : sTextures) t = ~0u;
    sActiveUnit = ~0u;
    sAttribsKnown = false;
    sScissor = sStencil = sDepth = -1;
    for (auto& v : sScissorBox) v = -1;
}

void useProgram(GLuint program) {
    if (program != sProgram) {
        sProgram = program;
        glUseProgram(program);
    }
}

GLuint currentProgram() { return sProgram; }

void deleteProgram(GLuint program) {
    // GL may give the same number to a later program, which useProgram() would then take for the
    // current one.
    if (program == sProgram) sProgram = ~0u;
    glDeleteProgram(program);
}

void blendFunc(GLenum src, GLenum dst) {
    if (src == sBlendSrc && dst == sBlendDst) return;
    sBlendSrc = src;
    sBlendDst = dst;
    if (src == GL_ONE && dst == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
    }
}

void blendResetToCache() {
    glBlendEquation(GL_FUNC_ADD);
    GLenum s = sBlendSrc, d = sBlendDst;
    // Clearing the pair first defeats the early return in blendFunc(), so the GL calls go out
    // again.
    sBlendSrc = sBlendDst = ~0u;
    if (s != ~0u) blendFunc(s, d);
}

void bindTexture2DN(GLuint unit, GLuint texture) {
    if (unit >= kMaxUnits) return;
    // The unit must match too, so that on return it is the active one even if the texture was
    // already bound there.
    if (sTextures[unit] == texture && sActiveUnit == unit) return;
    if (sActiveUnit != unit) {
        sActiveUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
    if (sTextures[unit] != texture) {
        sTextures[unit] = texture;
        glBindTexture(GL_TEXTURE_2D, texture);
    }
}

void bindTexture2D(GLuint texture) { bindTexture2DN(0, texture); }

void deleteTexture(GLuint texture) {
    for (auto& t : sTextures)
        if (t == texture) t = ~0u;
    glDeleteTextures(1, &texture);
}

GLuint boundTexture2D(GLuint unit) { return unit < kMaxUnits ? sTextures[unit] : 0; }

void enableVertexAttribs(unsigned int flags) {
    for (GLuint i = 0; i < 3; ++i) {
        unsigned int bit = 1u << i;
        bool want = (flags & bit) != 0;
        bool had = (sAttribs & bit) != 0;
        // Only slots that differ are switched: going from flags 7 to 1 disables slots 1 and 2 and
        // leaves 0 alone. While the state is unknown, all three are set.
        if (!sAttribsKnown || want != had) {
            if (want) glEnableVertexAttribArray(i);
            else glDisableVertexAttribArray(i);
        }
    }
    sAttribs = flags;
    sAttribsKnown = true;
}

void enableScissor(bool enable) {
    if (sScissor == int(enable)) return;
    flush();
    sScissor = enable;
    if (enable) glEnable(GL_SCISSOR_TEST);
    else glDisable(GL_SCISSOR_TEST);
}

bool isScissorEnabled() { return sScissor == 1; }

void scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (sScissorBox[0] == x && sScissorBox[1] == y && sScissorBox[2] == w && sScissorBox[3] == h) return;
    flush();
    sScissorBox[0] = x; sScissorBox[1] = y; sScissorBox[2] = w; sScissorBox[3] = h;
    glScissor(x, y, w, h);
}

void enableStencil(bool enable) {
    if (sStencil == int(enable)) return;
    flush();
    sStencil = enable;
    if (enable) glEnable(GL_STENCIL_TEST);
    else glDisable(GL_STENCIL_TEST);
}

bool isStencilEnabled() { return sStencil == 1; }

void enableDepthTest(bool enable) {
    if (sDepth == int(enable)) return;
    flush();
    sDepth = enable;
    if (enable) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

bool isDepthTestEnabled() { return sDepth == 1; }

void beginCustomDraw() { flush(); }

void checkError(const char* file, const char* function, int line) {
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) log("OpenGL error 0x%04X in %s %s %d\n", err, file, function, line);
}

} // namespace gl
} // namespace engine
