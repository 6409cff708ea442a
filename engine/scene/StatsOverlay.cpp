/*
 * Draws two lines of numbers in the lower left of the window, using a texture built from the glyph
 * table. The first draw() bakes the table into a one-row strip, which sTexture keeps until
 * reset(). Each later draw() formats its values, turns their characters into quads through
 * drawText(), and submits them under a temporary screen-space projection.
 */
#include "engine/scene/StatsOverlay.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/platform/Image.h"
#include "engine/renderer/MatrixStack.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ShaderCache.h"
#include "engine/renderer/Texture2D.h"
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {
namespace StatsOverlay {

namespace {
// 3x5 glyphs for "0123456789.", one row per string, '#' lit.
const char* kGlyphs[11][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}, {"...", "...", "...", "...", ".#."},
};
// A cell is one pixel wider and taller than the 3x5 glyph, leaving a clear gap between neighbours
// in the strip.
constexpr int kCellW = 4, kCellH = 6, kGlyphCount = 11;
RefPtr<Texture2D> sTexture;

// Builds the strip on first use, 44x6 pixels. If creation fails the result is null and the next
// call tries again.
Texture2D* texture() {
    if (sTexture) return sTexture.get();
    const int w = kCellW * kGlyphCount, h = kCellH;
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    for (int g = 0; g < kGlyphCount; ++g)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                if (kGlyphs[g][y][x] == '#') {
                    // The '#' in the top row of "1" (g = 1, x = 1) lands in column 1 * 4 + 1 = 5,
                    // so at byte 20.
                    uint8_t* p = &px[(size_t(y) * w + size_t(g * kCellW + x)) * 4];
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
    RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
    img->initWithRawData(px.data(), w, h, true);
    sTexture = Texture2D::createWithImage(img);
    if (sTexture) sTexture->setAliasTexParameters();
    return sTexture.get();
}

// Needs sTexture to exist, so texture() must have succeeded first.
void drawText(const char* text, float x, float y, float scale, std::vector<V3F_C4B_T2F_Quad>& quads) {
    Texture2D* t = sTexture.get();
    float tw = float(t->getPixelsWide()), th = float(t->getPixelsHigh());
    for (const char* c = text; *c; ++c) {
        // Characters outside the table, such as a minus sign, add no quad but still move the pen,
        // leaving a gap.
        int g = (*c >= '0' && *c <= '9') ? *c - '0' : (*c == '.' ? 10 : -1);
        if (g >= 0) {
            V3F_C4B_T2F_Quad q;

            float x0 = x, y0 = y, x1 = x + 3 * scale, y1 = y + 5 * scale;
            float u0 = (g * kCellW) / tw, u1 = (g * kCellW + 3) / tw, v0 = 0, v1 = 5 / th;
            Color4B col(255, 255, 255, 255);
            // Image row 0 is the glyph's top while y grows upwards, so the bottom corners take v1.
            q.bl = V3F_C4B_T2F{Vertex3F{x0, y0, 0}, col, Tex2F{u0, v1}};
            q.br = V3F_C4B_T2F{Vertex3F{x1, y0, 0}, col, Tex2F{u1, v1}};
            q.tl = V3F_C4B_T2F{Vertex3F{x0, y1, 0}, col, Tex2F{u0, v0}};
            q.tr = V3F_C4B_T2F{Vertex3F{x1, y1, 0}, col, Tex2F{u1, v0}};
            quads.push_back(q);
        }
        x += 4 * scale;
    }
}
} // namespace

void draw(unsigned int drawCalls, float spf, float fps, const Size& winSize) {
    Texture2D* t = texture();
    ShaderProgram* p = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColor);
    if (!t || !p) return;
    float scale = winSize.height >= 480 ? 3.f : 2.f;
    // Draw calls above frames per second; the time a frame took varies from run
    // to run and stays out, so screenshots of deterministic runs repeat exactly.
    (void)spf;
    char lines[2][32];
    snprintf(lines[0], sizeof lines[0], "%u", drawCalls);
    snprintf(lines[1], sizeof lines[1], "%.1f", fps);
    std::vector<V3F_C4B_T2F_Quad> quads;
    float lineH = 7 * scale;
    for (int i = 0; i < 2; ++i) drawText(lines[i], 2 * scale, 2 * scale + (1 - i) * lineH, scale, quads);
    // Screen space whatever the scene's projection.
    matrix::mode(MatrixMode::Projection);
    matrix::push();
    matrix::loadIdentity();
    matrix::multiply(Mat4::ortho(0, winSize.width, 0, winSize.height, -1024, 1024));
    matrix::mode(MatrixMode::ModelView);
    Renderer* r = Renderer::getInstance();
    r->drawQuads(quads.data(), quads.size(), Mat4(), t->getName(), p, BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    // Flushed before the pop, so the quads are drawn while the screen projection is still in
    // place.
    r->flush();
    matrix::mode(MatrixMode::Projection);
    matrix::pop();
    matrix::mode(MatrixMode::ModelView);
}

void reset() { sTexture = nullptr; }

} // namespace StatsOverlay
} // namespace engine
