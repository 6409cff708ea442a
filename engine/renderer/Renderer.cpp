/*
 * Collects quads as vertices already moved to eye space and draws them in batches of indexed
 * triangles. drawQuads() flushes when texture, program, uniform values, blend or projection differ
 * from those of the queue, then appends; flush() binds that state, uploads the vertices and draws.
 * The projection matrix is read at flush time, so it must still be the one the quads were queued
 * under. The batch fields have meaning only while _queued is above zero.
 */
#include "engine/renderer/Renderer.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/ShaderProgram.h"
#include <algorithm>
#include <cstddef>

namespace engine {

Renderer* Renderer::getInstance() {
    static Renderer* r = new Renderer();
    return r;
}

Renderer::Renderer() {
    _vertices.reserve(4 * 2048);
    ensureIndices(kMaxQuadsPerDraw);
}

// Names the current context doesn't know are dropped without deleting them, because they belonged
// to the old one. Zero capacity makes the next upload allocate storage.
void Renderer::contextChanged() {
    // The view may be set again on the same context: its buffers are still ours.
    if (_vertexBuffer && glIsBuffer(_vertexBuffer) && _indexBuffer && glIsBuffer(_indexBuffer)) return;
    _vertexBuffer = _indexBuffer = 0;
    _vertexCapacity = _vertexOffset = 0;
}

size_t Renderer::uploadVertices() {
    const size_t bytes = _vertices.size() * sizeof(V3F_C4B_T2F);
    if (!_vertexBuffer) glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // With 24-byte vertices, 100 quads take 9600 bytes and the first capacity is 262144; 27 such
    // flushes fit, and the 28th takes the second branch and starts again at 0.
    if (bytes > _vertexCapacity) {
        // Room for a few flushes of this size before the buffer is orphaned.
        _vertexCapacity = std::max<size_t>(std::max<size_t>(2 * _vertexCapacity, 4 * bytes), 256 * 1024);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertexCapacity), nullptr, GL_STREAM_DRAW);
        _vertexOffset = 0;
    } else if (_vertexOffset + bytes > _vertexCapacity) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertexCapacity), nullptr, GL_STREAM_DRAW);
        _vertexOffset = 0;
    }
    const size_t offset = _vertexOffset;
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), _vertices.data());
    // Attribute offsets stay 4-byte aligned (the vertex size is a multiple of 4).
    _vertexOffset += bytes;
    return offset;
}

// Quad i uses vertices 4i to 4i+3, so quad 2 gets 8, 9, 10, 10, 9, 11. The last allowed quad,
// 16382, ends at vertex 65531, which still fits 16 bits.
void Renderer::ensureIndices(size_t quads) {
    size_t have = _indices.size() / 6;
    if (have >= quads) return;
    if (quads > kMaxQuadsPerDraw) quads = kMaxQuadsPerDraw;
    _indices.resize(quads * 6);
    for (size_t i = have; i < quads; ++i) {
        uint16_t v = static_cast<uint16_t>(i * 4);
        // tl, bl, tr / tr, bl, br
        _indices[i * 6 + 0] = v + 0;
        _indices[i * 6 + 1] = v + 1;
        _indices[i * 6 + 2] = v + 2;
        _indices[i * 6 + 3] = v + 2;
        _indices[i * 6 + 4] = v + 1;
        _indices[i * 6 + 5] = v + 3;
    }
}

// The table stops at kMaxQuadsPerDraw quads whatever count is asked for, so callers must split
// larger arrays.
const uint16_t* Renderer::quadIndices(size_t quadCount) {
    ensureIndices(quadCount);
    return _indices.data();
}

// Treats m as column-major with the translation in 12 to 14 and ignores its last row: there is no
// divide by w, so perspective belongs in the projection.
static inline void transformVertex(const Mat4& m, const V3F_C4B_T2F& in, V3F_C4B_T2F& out) {
    const float x = in.vertices.x, y = in.vertices.y, z = in.vertices.z;
    out.vertices.x = m.m[0] * x + m.m[4] * y + m.m[8] * z + m.m[12];
    out.vertices.y = m.m[1] * x + m.m[5] * y + m.m[9] * z + m.m[13];
    out.vertices.z = m.m[2] * x + m.m[6] * y + m.m[10] * z + m.m[14];
    out.colors = in.colors;
    out.texCoords = in.texCoords;
}

void Renderer::drawQuads(const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& mv, GLuint texture,
                         ShaderProgram* program, const BlendFunc& blend) {
    if (!program || count == 0) return;
    unsigned int projGen = matrix::projectionGeneration();
    if (_queued > 0 && (texture != _texture || program != _program || program->uniformGeneration() != _programGen ||
                        blend != _blend || projGen != _projectionGen)) {
        flush();
    }
    if (_queued == 0) {
        _texture = texture;
        _program = program;
        // Read after the flush above, since flushing may upload new matrices and so raise the
        // program's generation.
        _programGen = program->uniformGeneration();
        _blend = blend;
        _projectionGen = projGen;
    }
    for (size_t q = 0; q < count; ++q) {
        // A full queue is drawn in mid-call and the batch fields are set again, as flush() clears
        // _program. From an empty queue, 20000 quads draw 16383 and leave 3617 queued.
        if (_queued >= kMaxQuadsPerDraw) {
            flush();
            _texture = texture;
            _program = program;
            _programGen = program->uniformGeneration();
            _blend = blend;
            _projectionGen = projGen;
        }
        size_t base = _vertices.size();
        _vertices.resize(base + 4);
        transformVertex(mv, quads[q].tl, _vertices[base + 0]);
        transformVertex(mv, quads[q].bl, _vertices[base + 1]);
        transformVertex(mv, quads[q].tr, _vertices[base + 2]);
        transformVertex(mv, quads[q].br, _vertices[base + 3]);
        ++_queued;
    }
}

void Renderer::drawQuad(const V3F_C4B_T2F_Quad& quad, const Mat4& mv, GLuint texture, ShaderProgram* program,
                        const BlendFunc& blend) {
    drawQuads(&quad, 1, mv, texture, program, blend);
}

void Renderer::flush() {
    // Uploading a uniform below calls flush() again through cacheUniform(); the flag stops that
    // inner call from drawing the same queue.
    if (_flushing || _queued == 0) return;
    _flushing = true;
    ensureIndices(_queued);
    // Needed although the uniform setters call use() themselves: they do so only when a value has
    // changed.
    _program->use();
    // Vertices are already in eye space.
    static const Mat4 identity;
    _program->setUniformsForBuiltins(identity);
    gl::bindTexture2D(_texture);
    gl::blendFunc(_blend.src, _blend.dst);
    gl::enableVertexAttribs(gl::kVertexAttribFlag_PosColorTex);
    const char* base = reinterpret_cast<const char*>(uploadVertices()); // an offset into the bound buffer
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glVertexAttribPointer(gl::kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(V3F_C4B_T2F, vertices));
    glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(V3F_C4B_T2F, colors));
    glVertexAttribPointer(gl::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(V3F_C4B_T2F, texCoords));
    // The constructor has filled the table to its limit, so this one upload serves a flush of any
    // size.
    if (!_indexBuffer) {
        glGenBuffers(1, &_indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(uint16_t)), _indices.data(),
                     GL_STATIC_DRAW);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    }
    glDrawElements(GL_TRIANGLES, GLsizei(_queued * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    _current.drawCalls += 1;
    _current.quads += static_cast<unsigned int>(_queued);
    _current.flushes += 1;
    _vertices.clear();
    _queued = 0;
    _program = nullptr;
    _flushing = false;
}

void Renderer::beginFrame() {
    // Leftover quads are drawn before the reset, so they don't count towards the new frame.
    flush();
    _current = FrameStats();
}

void Renderer::endFrame() {
    flush();
    _total += _current.drawCalls;
    _last = _current;
}

void Renderer::forgetProgram(ShaderProgram* program) {
    // Called from the program's destructor while the GL program still exists, so the queue can
    // still be drawn with it.
    if (_queued > 0 && program == _program) flush();
}

void Renderer::forgetTexture(GLuint texture) {
    if (_queued > 0 && texture == _texture) flush();
}

} // namespace engine
