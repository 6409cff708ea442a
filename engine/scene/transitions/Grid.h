#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/renderer/GL.h"
#include "engine/scene/Node.h"
#include <vector>

namespace engine {

class Texture2D;
class ShaderProgram;

// Renders into a texture through a frame buffer object. beforeRender binds it
// and clears it to transparent black, afterRender goes back to the previous
// frame buffer; in between, drawing lands in the texture. The window's design
// area maps onto the whole texture.
class Grabber : public Ref {
public:
    static Grabber* create(Texture2D* texture);
    ~Grabber() override;
    bool grab(Texture2D* texture);
    void beforeRender();
    void afterRender();
    Texture2D* getTexture() const { return _texture.get(); }

    // A texture the size of the window's design area in view pixels
    // (autoreleased). Textures a grid let go of are lent out again, so one
    // effect after another makes no new texture; the content is not kept
    // (beforeRender clears it).
    static Texture2D* createWindowTexture();
    // Lets go of the kept window textures (two window-sized textures): on a
    // purge of unused textures and when the window changes size. A grid still
    // drawing into one keeps it until it is done.
    static void releaseWindowTextures();

private:
    Grabber() = default;
    RefPtr<Texture2D> _texture;
    GLuint _fbo = 0;
    GLint _oldFBO = 0;
    GLfloat _oldClearColor[4] = {0, 0, 0, 0};
    GLint _oldViewport[4] = {0, 0, 0, 0};
    bool _oldScissor = false;
    Mat4 _oldProjection;
};

// A tile's corners in grid space (points).
struct Quad3 {
    Vertex3F bl, br, tl, tr;
};

// A node drawn as a grid of independent tiles over a render of itself. Tile
// (x, y) counts from the bottom left; x runs over columns.
class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);
    bool initWithSize(const Size& gridSize);
    ~TiledGrid3D() override;

    bool isActive() const override { return _active; }
    // Switching off puts the director's projection back.
    void setActive(bool active);
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int n) { _reuseGrid = n; }
    const Size& getGridSize() const { return _gridSize; }
    const Point& getStep() const { return _step; }
    Texture2D* getTexture() const;

    void beforeDraw() override;
    void afterDraw(Node* target) override;

    Quad3 tile(const Point& pos) const;
    Quad3 originalTile(const Point& pos) const;
    void setTile(const Point& pos, const Quad3& coords);
    void reuse();
    void blit();

private:
    TiledGrid3D() = default;
    void calculateVertexPoints();
    size_t tileIndex(const Point& pos) const;

    bool _active = false;
    int _reuseGrid = 0;
    Size _gridSize;
    Point _step;
    RefPtr<Grabber> _grabber;
    RefPtr<ShaderProgram> _program;
    std::vector<Quad3> _vertices, _original;
    std::vector<Tex2F> _texCoords; // four per tile: bl, br, tl, tr
    std::vector<uint16_t> _indices;
};

} // namespace engine
