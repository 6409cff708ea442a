#pragma once
#include "engine/renderer/GL.h"

namespace engine {
namespace gl {

// Vertex attribute slots every program binds.
enum VertexAttrib : GLuint { kVertexAttrib_Position = 0, kVertexAttrib_Color = 1, kVertexAttrib_TexCoords = 2 };
enum VertexAttribFlag : unsigned int {
    kVertexAttribFlag_None = 0,
    kVertexAttribFlag_Position = 1 << 0,
    kVertexAttribFlag_Color = 1 << 1,
    kVertexAttribFlag_TexCoords = 1 << 2,
    kVertexAttribFlag_PosColorTex = 7,
};

// Cached GL server state. Every change that would alter how already queued quads
// draw flushes the quad renderer first, so batching never reorders state.
void invalidateStateCache();
void useProgram(GLuint program);
GLuint currentProgram();
void deleteProgram(GLuint program);
// Blending is disabled for (GL_ONE, GL_ZERO).
void blendFunc(GLenum src, GLenum dst);
void blendResetToCache();
void bindTexture2D(GLuint texture);
void bindTexture2DN(GLuint unit, GLuint texture);
void deleteTexture(GLuint texture);
GLuint boundTexture2D(GLuint unit = 0);
void enableVertexAttribs(unsigned int flags);

void enableScissor(bool enable);
bool isScissorEnabled();
// Scissor box in framebuffer pixels.
void scissor(GLint x, GLint y, GLsizei w, GLsizei h);
void enableStencil(bool enable);
bool isStencilEnabled();
void enableDepthTest(bool enable);
bool isDepthTestEnabled();

// Call before drawing with raw GL: flushes queued quads so draw order holds.
void beginCustomDraw();

// Logs "OpenGL error 0x%04X in %s %s %d\n" when GL reports an error.
void checkError(const char* file, const char* function, int line);

} // namespace gl
} // namespace engine

#define CHECK_GL_ERROR_DEBUG() ::engine::gl::checkError(__FILE__, __func__, __LINE__)
