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
//
// A flush appends its vertices to one stream buffer object and draws them with
// a quad index buffer made once. When the stream buffer is full it is orphaned
// (the driver keeps the old storage for draws still in flight) and written from
// its start again, so no flush overwrites vertices a pending draw may read and
// the driver does not allocate a new upload buffer for every draw. Buffers are
// unbound after the draw: raw GL code draws from client-side arrays.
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
    // The director has a (maybe new) view: buffer objects of an old context are gone with it.
    void contextChanged();

    static constexpr size_t kMaxQuadsPerDraw = 16383; // 16-bit indices

private:
    Renderer();
    void ensureIndices(size_t quads);
    // Copies the queued vertices into the stream buffer (bound on return) and
    // gives their byte offset there.
    size_t uploadVertices();

    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;       // kMaxQuadsPerDraw quads, written once
    size_t _vertexCapacity = 0;    // bytes
    size_t _vertexOffset = 0;      // where the next flush writes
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
