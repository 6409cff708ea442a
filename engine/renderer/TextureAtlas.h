#pragma once
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// A growable array of textured quads over one texture, drawn with one call.
// The caller sets the program (with its built-in uniforms) and the blend
// function; gl::beginCustomDraw() must come before that, so quads queued in the
// renderer draw first.
class TextureAtlas : public Ref {
public:
    static TextureAtlas* create(const std::string& file, unsigned int capacity);
    static TextureAtlas* createWithTexture(Texture2D* texture, unsigned int capacity);

    TextureAtlas();
    ~TextureAtlas() override;
    bool initWithFile(const std::string& file, unsigned int capacity);
    bool initWithTexture(Texture2D* texture, unsigned int capacity);

    unsigned int getTotalQuads() const { return _totalQuads; }
    unsigned int getCapacity() const { return unsigned(_quads.size()); }
    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture);
    V3F_C4B_T2F_Quad* getQuads() { return _quads.data(); }
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads.data(); }
    bool isDirty() const { return _dirty; }
    void setDirty(bool d) { _dirty = d; }

    // Writes quad `index`; an index at the end appends. Beyond that nothing.
    void updateQuad(const V3F_C4B_T2F_Quad& quad, unsigned int index);
    // Inserts before `index` (at most the total), moving later quads up; grows when full.
    void insertQuad(const V3F_C4B_T2F_Quad& quad, unsigned int index);
    void insertQuads(const V3F_C4B_T2F_Quad* quads, unsigned int index, unsigned int amount);
    // Moves one quad to newIndex, shifting the ones between.
    void insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex);
    void removeQuadAtIndex(unsigned int index);
    void removeQuadsAtIndex(unsigned int index, unsigned int amount);
    void removeAllQuads() { _totalQuads = 0; }
    // New capacity; the total is cut when it shrinks below it. False when the
    // memory cannot be had (the atlas is then unchanged).
    bool resizeCapacity(unsigned int capacity);
    // Counts `amount` more quads as in use (capacity permitting).
    void increaseTotalQuadsWith(unsigned int amount);
    void moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex);
    void moveQuadsFromIndex(unsigned int index, unsigned int newIndex);
    void fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount);

    void drawQuads() { drawNumberOfQuads(_totalQuads, 0); }
    void drawNumberOfQuads(unsigned int n) { drawNumberOfQuads(n, 0); }
    // Quads [start, start + n) of those in use, one draw call (runs beyond the
    // 16-bit index range split into more).
    void drawNumberOfQuads(unsigned int n, unsigned int start);

private:
    bool grow(unsigned int needed);

    RefPtr<Texture2D> _texture;
    std::vector<V3F_C4B_T2F_Quad> _quads; // size() is the capacity
    unsigned int _totalQuads = 0;
    bool _dirty = false;
};

} // namespace engine
