/*
 * Keeps an array of quads over one texture and draws them straight from client memory. The
 * vector's size is the capacity and _totalQuads says how many quads from the front are in use;
 * editing methods shift quads to keep that range packed, and those that add quads make room
 * through grow. Changes to the quads set _dirty and drawing clears it. Growing or resizing can
 * move the array, so a pointer from getQuads must be fetched again afterwards.
 */
#include "engine/renderer/TextureAtlas.h"
#include "engine/base/Log.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include <algorithm>
#include <cstddef>
#include <new>

namespace engine {

TextureAtlas* TextureAtlas::create(const std::string& file, unsigned int capacity) {
    auto* a = new TextureAtlas();
    if (a->initWithFile(file, capacity)) return autoreleased(a);
    // A failed atlas was never handed to the autorelease pool, so it is deleted directly.
    delete a;
    return nullptr;
}

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, unsigned int capacity) {
    auto* a = new TextureAtlas();
    if (a->initWithTexture(texture, capacity)) return autoreleased(a);
    delete a;
    return nullptr;
}

TextureAtlas::TextureAtlas() = default;
TextureAtlas::~TextureAtlas() = default;

bool TextureAtlas::initWithFile(const std::string& file, unsigned int capacity) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) {
        log("TextureAtlas: cannot load texture %s", file.c_str());
        return false;
    }
    return initWithTexture(t, capacity);
}

bool TextureAtlas::initWithTexture(Texture2D* texture, unsigned int capacity) {
    _texture = texture;
    _totalQuads = 0;
    // Clearing first makes the resize below build blank quads instead of keeping old ones.
    _quads.clear();
    if (!resizeCapacity(capacity)) return false;
    // Set here as well because resizeCapacity returns early, without marking anything, when the
    // capacity asked for is 0.
    _dirty = true;
    return true;
}

void TextureAtlas::setTexture(Texture2D* texture) { _texture = texture; }

bool TextureAtlas::resizeCapacity(unsigned int capacity) {
    if (capacity == _quads.size()) return true;
    try {
        _quads.resize(capacity);
        _quads.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        log("TextureAtlas: cannot resize to %u quads", capacity);
        return false;
    }
    // Keeps the total within the array after a shrink: 10 quads cut to a capacity of 6 leave 6 in
    // use.
    _totalQuads = std::min(_totalQuads, capacity);
    _dirty = true;
    return true;
}

// Adds about a third each time, so that repeated appends do not reallocate on every call. A full
// atlas of 30 goes to 41, or straight to needed if that is larger.
bool TextureAtlas::grow(unsigned int needed) {
    if (needed <= _quads.size()) return true;
    unsigned int cap = std::max(needed, unsigned(_quads.size() * 4 / 3 + 1));
    return resizeCapacity(cap);
}

void TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad& quad, unsigned int index) {
    if (index > _totalQuads) {
        log("TextureAtlas: updateQuad index %u beyond %u quads", index, _totalQuads);
        return;
    }
    if (index == _totalQuads) {
        if (!grow(_totalQuads + 1)) return;
        ++_totalQuads;
    }
    _quads[index] = quad;
    _dirty = true;
}

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad& quad, unsigned int index) { insertQuads(&quad, index, 1); }

// The source must not point into this atlas, since growing may free the old array and the shift
// may overwrite it.
void TextureAtlas::insertQuads(const V3F_C4B_T2F_Quad* quads, unsigned int index, unsigned int amount) {
    if (!quads || amount == 0) return;
    if (index > _totalQuads) {
        log("TextureAtlas: insert index %u beyond %u quads", index, _totalQuads);
        return;
    }
    if (!grow(_totalQuads + amount)) return;
    // Copies from the back because the ranges overlap. Inserting 2 quads at 1 into 5 moves quads 1
    // to 4 up to 3 to 6, and the new ones take 1 and 2.
    std::copy_backward(_quads.begin() + index, _quads.begin() + _totalQuads, _quads.begin() + _totalQuads + amount);
    std::copy(quads, quads + amount, _quads.begin() + index);
    _totalQuads += amount;
    _dirty = true;
}

void TextureAtlas::insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex) {
    if (fromIndex >= _totalQuads || newIndex >= _totalQuads || fromIndex == newIndex) return;
    // Saved first because the shift overwrites this slot. Moving 1 to 3 slides quads 2 and 3 down
    // to 1 and 2, then puts the saved quad at 3.
    V3F_C4B_T2F_Quad q = _quads[fromIndex];
    if (fromIndex < newIndex)
        std::copy(_quads.begin() + fromIndex + 1, _quads.begin() + newIndex + 1, _quads.begin() + fromIndex);
    else
        std::copy_backward(_quads.begin() + newIndex, _quads.begin() + fromIndex, _quads.begin() + fromIndex + 1);
    _quads[newIndex] = q;
    _dirty = true;
}

void TextureAtlas::removeQuadAtIndex(unsigned int index) { removeQuadsAtIndex(index, 1); }

void TextureAtlas::removeQuadsAtIndex(unsigned int index, unsigned int amount) {
    if (index >= _totalQuads || amount == 0) return;
    // Cuts the amount to what exists: removing 5 at index 8 of 10 removes 2. The capacity stays
    // the same.
    amount = std::min(amount, _totalQuads - index);
    std::copy(_quads.begin() + index + amount, _quads.begin() + _totalQuads, _quads.begin() + index);
    _totalQuads -= amount;
    _dirty = true;
}

// The added quads show whatever the array already holds, so fill them before drawing. With 5 in
// use and room for 8, asking for 6 more gives 8.
void TextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
    _totalQuads = unsigned(std::min<size_t>(size_t(_totalQuads) + amount, _quads.size()));
}

// newIndex is where the block starts once the move is done. For A B C D E, moving 2 quads from 1
// to 2 slides D down to 1 and puts B C at 2 and 3, giving A D B C E.
void TextureAtlas::moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex) {
    if (amount == 0 || oldIndex == newIndex) return;
    if (size_t(oldIndex) + amount > _totalQuads || size_t(newIndex) + amount > _totalQuads) {
        log("TextureAtlas: cannot move %u quads from %u to %u of %u", amount, oldIndex, newIndex, _totalQuads);
        return;
    }
    std::vector<V3F_C4B_T2F_Quad> moved(_quads.begin() + oldIndex, _quads.begin() + oldIndex + amount);
    if (newIndex > oldIndex)
        std::copy(_quads.begin() + oldIndex + amount, _quads.begin() + newIndex + amount, _quads.begin() + oldIndex);
    else
        std::copy_backward(_quads.begin() + newIndex, _quads.begin() + oldIndex, _quads.begin() + oldIndex + amount);
    std::copy(moved.begin(), moved.end(), _quads.begin() + newIndex);
    _dirty = true;
}

// Copies the tail from index onwards to newIndex, for instance to open a gap. The total is not
// changed, so the caller must count the extra quads itself: with 5 in use, moving 2 to 4 fills
// slots 4 to 6 while the total stays 5.
void TextureAtlas::moveQuadsFromIndex(unsigned int index, unsigned int newIndex) {
    if (index > _totalQuads) return;
    unsigned int amount = _totalQuads - index;
    if (!grow(newIndex + amount)) return;
    // Taken after grow, which may reallocate and invalidate iterators. The temporary copy makes
    // overlapping ranges work in both directions.
    std::vector<V3F_C4B_T2F_Quad> moved(_quads.begin() + index, _quads.begin() + _totalQuads);
    std::copy(moved.begin(), moved.end(), _quads.begin() + newIndex);
    _dirty = true;
}

void TextureAtlas::fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount) {
    if (index >= _quads.size()) return;
    // Limited by the capacity rather than the total, so slots can be blanked before they are
    // counted as in use.
    amount = unsigned(std::min<size_t>(amount, _quads.size() - index));
    std::fill(_quads.begin() + index, _quads.begin() + index + amount, V3F_C4B_T2F_Quad());
    _dirty = true;
}

void TextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
    if (start >= _totalQuads || n == 0) return;
    n = std::min(n, _totalQuads - start);
    gl::beginCustomDraw();
    gl::bindTexture2D(_texture ? _texture->getName() : 0);
    gl::enableVertexAttribs(gl::kVertexAttribFlag_PosColorTex);
    // With no buffers bound, GL takes the vertex and index pointers below as client memory
    // addresses; with a buffer bound it would take them as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    Renderer* r = Renderer::getInstance();
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    while (n > 0) {
        unsigned int run = unsigned(std::min<size_t>(n, Renderer::kMaxQuadsPerDraw));
        const uint16_t* indices = r->quadIndices(run);
        // The indices start again at 0 for each run, so the vertex base moves forward to the run's
        // first quad instead.
        const char* base = reinterpret_cast<const char*>(&_quads[start]);
        glVertexAttribPointer(gl::kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(V3F_C4B_T2F, vertices));
        glVertexAttribPointer(gl::kVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              base + offsetof(V3F_C4B_T2F, colors));
        glVertexAttribPointer(gl::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(V3F_C4B_T2F, texCoords));
        // Six indices per quad, for its two triangles.
        glDrawElements(GL_TRIANGLES, GLsizei(run * 6), GL_UNSIGNED_SHORT, indices);
        r->addDrawCalls(1);
        start += run;
        n -= run;
    }
    _dirty = false;
}

} // namespace engine
