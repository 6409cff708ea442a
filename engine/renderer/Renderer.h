#pragma once
#include "engine/base/Mat4.h"
#include "engine/base/Types.h"
#include "engine/renderer/GL.h"
#include <cstdint>
#include <vector>

namespace engine {

class ShaderProgram;

struct FrameStats {
    unsigned int drawCalls = 0;
    unsigned int quads = 0;
    unsigned int flushes = 0;
};

// Queues textured quads and draws runs that share texture, program (and its
// uniforms), blend function and projection in one call. Anything else that
// touches GL state goes through the state cache, which flushes first; code that
// draws with raw GL calls gl::beginCustomDraw() and counts its draws here.
class Renderer {
public:
    static Renderer* getInstance();

    // The quad is in node space; `modelView` takes it to eye space.
    void drawQuad(const V3F_C4B_T2F_Quad& quad, const Mat4& modelView, GLuint texture, ShaderProgram* program,
                  const BlendFunc& blend);
    void drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& modelView, GLuint texture,
                   ShaderProgram* program, const BlendFunc& blend);
    void flush();

    void addDrawCalls(unsigned int n) { _current.drawCalls += n; }
    void beginFrame();
    // Flushes and publishes this frame's counters as lastFrame().
    void endFrame();
    // Counters of the frame in progress and of the last finished one.
    const FrameStats& currentFrame() const { return _current; }
    const FrameStats& lastFrame() const { return _last; }
    unsigned long long totalDrawCalls() const { return _total; }

    // A texture is about to be deleted: draw what was queued with it first.
    void forgetTexture(GLuint texture);
    void forgetProgram(ShaderProgram* program);
    // Quad indices for callers drawing their own quad arrays (GL_TRIANGLES, 6 per quad).
    const uint16_t* quadIndices(size_t quadCount);

    static constexpr size_t kMaxQuadsPerDraw = 16383; // 16-bit indices

private:
    Renderer();
    void ensureIndices(size_t quads);

    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
    size_t _queued = 0;
    GLuint _texture = 0;
    ShaderProgram* _program = nullptr; // held only while quads are queued; a program flushes before it dies
    unsigned int _programGen = 0;
    unsigned int _projectionGen = 0;
    BlendFunc _blend;
    bool _flushing = false;
    FrameStats _current, _last;
    unsigned long long _total = 0;
};

} // namespace engine
