/*
 * Shows a node as a grid of separately movable tiles, each textured with its own piece of a render
 * of that node. The grid takes a window-sized texture, wraps it in a frame buffer, and lays out
 * corners, texture coordinates and indices once. Per frame, beforeDraw redirects drawing into the
 * texture, the node draws, and afterDraw restores the previous target and blits the tiles, so the
 * two calls must come in pairs. Effects move tiles through setTile between frames. The textures
 * come from a small shared pool in which the reference count tells whether one is free.
 */
#include "engine/scene/transitions/Grid.h"
#include "engine/base/Log.h"
#include "engine/view/GLView.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include <cmath>
#include <cstring>

namespace engine {

// ------------------------------------------------------------------ Grabber

namespace {
// Two: a transition's second grid starts while its first is still held.
constexpr size_t kWindowTexturesKept = 2;
// Never destroyed: the textures are the GL context's, which lives as long.
std::vector<RefPtr<Texture2D>>& windowTexturePool() {
    // The initialiser runs on the first call, so the purge listener is registered exactly once,
    // and not before a window texture is first asked for.
    static auto* pool = [] {
        TextureCache::addPurgeListener(&Grabber::releaseWindowTextures);
        return new std::vector<RefPtr<Texture2D>>();
    }();
    return *pool;
}
} // namespace

// Drops just the pool's references. A texture that a grid still holds survives until that grid
// releases it, and is then freed instead of being lent out again, because the pool no longer knows
// it.
void Grabber::releaseWindowTextures() { windowTexturePool().clear(); }

Grabber* Grabber::create(Texture2D* texture) {
    auto* g = new Grabber();
    if (g->grab(texture)) return autoreleased(g);
    delete g;
    return nullptr;
}

Grabber::~Grabber() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
}

Texture2D* Grabber::createWindowTexture() {
    Director* d = Director::getInstance();
    Size win = d->getWinSize();
    Size px = d->getWinSizeInPixels();
    // The view's port is preferred over the director's pixel size, so the render matches the
    // pixels it is later shown on.
    if (GLView* v = d->getOpenGLView()) px = v->getViewPortRect().size;
    unsigned int w = unsigned(std::lround(px.width)), h = unsigned(std::lround(px.height));
    if (w == 0 || h == 0 || win.width <= 0 || win.height <= 0) {
        log("Grabber: no window to capture");
        return nullptr;
    }
    unsigned int texW = w, texH = h;
    // Without support for arbitrary sizes both sides are rounded up: a 1000x600 window gets a
    // 1024x1024 texture, while the content size stays 1000x600. That is why the reuse test below
    // compares both sizes.
    if (!Texture2D::supportsNPOT()) {
        texW = Texture2D::nextPOT(w);
        texH = Texture2D::nextPOT(h);
    }
    // Window textures are kept and lent to grids in turn. A grid effect starts
    // with every split, tile or wave (a split transition makes two in a row),
    // and a fresh window-sized texture each time is a big driver allocation
    // that the heap does not give back: the process grows with every visit.
    // A kept texture is free when the pool holds its only reference; every
    // user clears it before drawing.
    const Size content{float(w), float(h)};
    std::vector<RefPtr<Texture2D>>& pool = windowTexturePool();
    for (auto it = pool.begin(); it != pool.end();) {
        Texture2D* kept = it->get();
        // A count above one means a grid or the current frame still uses it, so it is neither lent
        // nor dropped, even if its size is outdated.
        if (kept->retainCount() != 1) {
            ++it;
        } else if (kept->getPixelsWide() == texW && kept->getPixelsHigh() == texH &&
                   kept->getContentSizeInPixels().width == content.width &&
                   kept->getContentSizeInPixels().height == content.height) {
            // The extra reference raises the count to two at once, so a second request in the same
            // frame cannot be handed the same texture.
            kept->retain(); // busy until the frame ends or its grid lets go
            kept->autorelease();
            return kept;
        } else {
            it = pool.erase(it); // the window changed size
        }
    }
    auto* t = new Texture2D();
    if (!t->initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, texW, texH, content)) {
        delete t;
        return nullptr;
    }
    t->setPremultipliedAlpha(true);
    // When both slots are taken by busy textures, a further one stays outside the pool and goes
    // away with its last user.
    if (pool.size() < kWindowTexturesKept) pool.emplace_back(t);
    return autoreleased(t);
}

// Attaches the texture as the colour target and checks that the driver accepts it, then puts the
// previous frame buffer back. Returns false for a null texture or one without a GL name. After a
// failure create deletes the grabber, and its destructor frees the frame buffer.
bool Grabber::grab(Texture2D* texture) {
    if (!texture || !texture->getName()) return false;
    gl::beginCustomDraw();
    _texture = texture;
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(old));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("Grabber: could not attach texture to framebuffer (0x%04X)", status);
        return false;
    }
    return true;
}

void Grabber::beforeRender() {
    // What is queued belongs to the old target.
    gl::beginCustomDraw();
    // The old state is kept in members, not on a stack, so a second beforeRender on the same
    // grabber before afterRender would overwrite what has to be restored.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glGetIntegerv(GL_VIEWPORT, _oldViewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, _oldClearColor);
    _oldScissor = gl::isScissorEnabled();
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    const Size& px = _texture->getContentSizeInPixels();
    // The viewport covers the content size, not the whole texture, so on a rounded-up texture the
    // picture fills just the lower left part.
    glViewport(0, 0, GLsizei(px.width), GLsizei(px.height));
    gl::enableScissor(false);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The design area, in points, fills the texture.
    Size win = Director::getInstance()->getWinSize();
    _oldProjection = matrix::top(MatrixMode::Projection);
    // Loading the projection needs the projection mode; the caller's mode is put back so that its
    // next matrix calls hit the stack it expects.
    MatrixMode mode = matrix::currentMode();
    matrix::mode(MatrixMode::Projection);
    matrix::load(Mat4::ortho(0, win.width, 0, win.height, -1024, 1024));
    matrix::mode(mode);
}

void Grabber::afterRender() {
    // Queued drawing must reach the texture before the frame buffer is switched back, or it would
    // land in the old target.
    gl::beginCustomDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_oldFBO));
    glViewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
    glClearColor(_oldClearColor[0], _oldClearColor[1], _oldClearColor[2], _oldClearColor[3]);
    gl::enableScissor(_oldScissor);
    MatrixMode mode = matrix::currentMode();
    matrix::mode(MatrixMode::Projection);
    matrix::load(_oldProjection);
    matrix::mode(mode);
}

// ------------------------------------------------------------------ TiledGrid3D

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
    auto* g = new TiledGrid3D();
    if (g->initWithSize(gridSize)) return autoreleased(g);
    delete g;
    return nullptr;
}

TiledGrid3D::~TiledGrid3D() = default;

bool TiledGrid3D::initWithSize(const Size& gridSize) {
    int cols = int(gridSize.width), rows = int(gridSize.height);
    // Each tile has four vertices addressed by 16-bit indices. 128x127 tiles need 65024 vertices
    // and pass; 128x128 need 65536 and are refused. Fractions are cut off first, so a width of 0.5
    // counts as zero columns.
    if (cols <= 0 || rows <= 0 || size_t(cols) * size_t(rows) * 4 > 65535) {
        log("TiledGrid3D: unusable grid size %gx%g", gridSize.width, gridSize.height);
        return false;
    }
    Texture2D* tex = Grabber::createWindowTexture();
    if (!tex) return false;
    _grabber = Grabber::create(tex);
    if (!_grabber) return false;
    _gridSize = Size(float(cols), float(rows));
    Size win = Director::getInstance()->getWinSize();
    _step = Point(win.width / float(cols), win.height / float(rows));
    _program = ShaderCache::getInstance()->programForKey(kShader_PositionTexture);
    // Needs the grabber, grid size and step set above, since it reads all three.
    calculateVertexPoints();
    return true;
}

Texture2D* TiledGrid3D::getTexture() const { return _grabber ? _grabber->getTexture() : nullptr; }

// Lays the tiles out at rest. Neighbours repeat their shared corners instead of sharing vertices,
// so one tile can move without dragging the next.
void TiledGrid3D::calculateVertexPoints() {
    const int cols = int(_gridSize.width), rows = int(_gridSize.height);
    const size_t n = size_t(cols) * size_t(rows);
    _vertices.assign(n, Quad3());
    _texCoords.assign(n * 4, Tex2F());
    _indices.assign(n * 6, 0);
    Texture2D* tex = getTexture();
    Size win = Director::getInstance()->getWinSize();
    const float maxS = tex->getMaxS(), maxT = tex->getMaxT();
    for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y) {
            // Tiles are stored column by column. In a grid of 12 columns and 8 rows, tile (2, 3)
            // is 2 * 8 + 3 = 19, with vertices from 76 and indices from 114. tileIndex must use
            // the same formula.
            size_t i = size_t(x) * size_t(rows) + size_t(y);
            float x1 = x * _step.x, x2 = x1 + _step.x;
            float y1 = y * _step.y, y2 = y1 + _step.y;
            Quad3& q = _vertices[i];
            q.bl = Vertex3F{x1, y1, 0};
            q.br = Vertex3F{x2, y1, 0};
            q.tl = Vertex3F{x1, y2, 0};
            q.tr = Vertex3F{x2, y2, 0};
            // The frame buffer's first row is the bottom of the window.
            float s1 = x1 / win.width * maxS, s2 = x2 / win.width * maxS;
            float t1 = y1 / win.height * maxT, t2 = y2 / win.height * maxT;
            _texCoords[i * 4 + 0] = Tex2F{s1, t1};
            _texCoords[i * 4 + 1] = Tex2F{s2, t1};
            _texCoords[i * 4 + 2] = Tex2F{s1, t2};
            _texCoords[i * 4 + 3] = Tex2F{s2, t2};
            // Two triangles, bl-br-tl and br-tl-tr, in the corner order of the texture
            // coordinates. They wind in opposite directions, so drawing both relies on face
            // culling being off.
            uint16_t v = uint16_t(i * 4);
            uint16_t* idx = &_indices[i * 6];
            idx[0] = v;
            idx[1] = uint16_t(v + 1);
            idx[2] = uint16_t(v + 2);
            idx[3] = uint16_t(v + 1);
            idx[4] = uint16_t(v + 2);
            idx[5] = uint16_t(v + 3);
        }
    _original = _vertices;
}

// Gives the largest size_t for a position off the grid, which fails the bounds test in the
// callers. Coordinates are truncated toward zero, so 2.9 means column 2.
size_t TiledGrid3D::tileIndex(const Point& pos) const {
    int x = int(pos.x), y = int(pos.y);
    int cols = int(_gridSize.width), rows = int(_gridSize.height);
    if (x < 0 || y < 0 || x >= cols || y >= rows) return size_t(-1);
    return size_t(x) * size_t(rows) + size_t(y);
}

Quad3 TiledGrid3D::tile(const Point& pos) const {
    size_t i = tileIndex(pos);
    return i < _vertices.size() ? _vertices[i] : Quad3();
}

Quad3 TiledGrid3D::originalTile(const Point& pos) const {
    size_t i = tileIndex(pos);
    return i < _original.size() ? _original[i] : Quad3();
}

// Moves the tile's corners but not its texture coordinates, so the tile takes its piece of the
// picture along. A position off the grid is ignored.
void TiledGrid3D::setTile(const Point& pos, const Quad3& coords) {
    size_t i = tileIndex(pos);
    if (i < _vertices.size()) _vertices[i] = coords;
}

// Makes the current, possibly moved, tiles the new rest position, so a following effect starts
// from where the last one stopped. Each call uses up one of the counts given to setReuseGrid; at
// zero it does nothing.
void TiledGrid3D::reuse() {
    if (_reuseGrid > 0) {
        _original = _vertices;
        --_reuseGrid;
    }
}

void TiledGrid3D::setActive(bool active) {
    _active = active;
    if (!active) {
        Director* d = Director::getInstance();
        d->setProjection(d->getProjection());
    }
}

void TiledGrid3D::beforeDraw() {
    // The node draws into the texture in window space (its own transform
    // included); the tiles then go through the parent's transform only.
    _grabber->beforeRender();
    // Matched by the pop in afterDraw.
    matrix::push();
    matrix::loadIdentity();
}

void TiledGrid3D::afterDraw(Node* target) {
    matrix::pop();
    _grabber->afterRender();
    if (target && target->hasCamera()) {
        const Point& offset = target->getAnchorPointInPoints();
        // Shifting to the anchor point and back makes the camera turn the picture about the anchor
        // instead of the node's corner.
        matrix::translate(offset.x, offset.y, 0);
        target->getCamera()->locate();
        matrix::translate(-offset.x, -offset.y, 0);
    }
    blit();
}

// Draws all tiles in one call from the arrays in main memory, using whatever transform is current.
void TiledGrid3D::blit() {
    if (!_program || _vertices.empty()) return;
    gl::beginCustomDraw();
    gl::enableVertexAttribs(gl::kVertexAttribFlag_Position | gl::kVertexAttribFlag_TexCoords);
    _program->use();
    _program->setUniformsForBuiltins();
    gl::bindTexture2D(getTexture()->getName());
    // The render already holds colour multiplied by alpha, so the source factor is one;
    // multiplying by alpha again would darken translucent edges.
    gl::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // With a buffer bound, GL would read the pointers below as offsets into it instead of as
    // memory addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glVertexAttribPointer(gl::kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, _vertices.data());
    glVertexAttribPointer(gl::kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, _texCoords.data());
    glDrawElements(GL_TRIANGLES, GLsizei(_indices.size()), GL_UNSIGNED_SHORT, _indices.data());
    Renderer::getInstance()->addDrawCalls(1);
}

} // namespace engine
