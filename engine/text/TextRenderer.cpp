/*
 * Draws laid-out text into an 8-bit premultiplied RGBA bitmap with optional stroke and shadow.
 * render checks the style, lets TextLayout place the glyphs, sizes the bitmap from the text area
 * plus padding for the effects, and then draws in layers. Fills and underlines go to the canvas
 * colour while stroke coverage gathers in a separate plane; afterwards the stroke is laid under
 * the text, and a shadow made from both goes under that. Glyph coverage comes from GlyphCache and
 * is rasterized with FreeType only on a miss.
 */
#include "engine/text/TextRenderer.h"
#include "engine/base/Log.h"
#include "engine/text/FontCache.h"
#include "engine/text/GlyphCache.h"
#include <ft2build.h>
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void TextStyle::setDimensions(float w, float h, float scale) {
    if (!(scale > 0)) scale = 1;
    // A negative height is not a size: negated and divided by scale, it selects Ellipsis below 1.5
    // and Wrap otherwise. At scale 2, -2 gives 1 and Ellipsis, -4 gives 2 and Wrap. The width is
    // then only an upper limit.
    if (h < 0) {
        width = std::max(0.0f, w);
        height = 0;
        dynamicWidth = true;
        lineMode = (-h / scale) < 1.5f ? LineMode::Ellipsis : LineMode::Wrap;
    } else {
        width = std::max(0.0f, w);
        height = h;
        dynamicWidth = false;
        lineMode = LineMode::Wrap;
    }
}

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
constexpr float kItalicSlant = 0.2f;

bool finite(float v) { return std::isfinite(v); }

float blurSigma(float blur) { return blur * 0.57735f + 0.5f; }
// The radius also sets the shadow padding, so kernel and margin agree: blur 4 gives a sigma of
// about 2.81 and a radius of 8.
int blurRadius(float blur) { return blur > 0 ? int(std::ceil(blurSigma(blur) * 2.5f)) : 0; }

// A layer the size of the bitmap.
struct Canvas {
    int w = 0, h = 0;
    std::vector<float> rgba;  // premultiplied, 0..1
    std::vector<float> cover; // stroke coverage, 0..1
};

// Premultiplied source-over, clipped to the canvas. Opaque red at coverage 0.5 on an empty pixel
// leaves 0.5, 0, 0, 0.5.
void blendPixel(Canvas& c, int x, int y, const Color4F& color, float coverage) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h || coverage <= 0) return;
    float a = color.a * coverage;
    float* p = &c.rgba[(size_t(y) * c.w + x) * 4];
    float k = 1 - a;
    p[0] = color.r * a + p[0] * k;
    p[1] = color.g * a + p[1] * k;
    p[2] = color.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

// Takes the maximum instead of adding, so overlapping borders of neighbouring glyphs form one even
// outline. Needs cover to be allocated, which happens only when stroking.
void coverPixel(Canvas& c, int x, int y, float coverage) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    float& v = c.cover[size_t(y) * c.w + x];
    v = std::max(v, coverage);
}

// Renders an outline glyph to coverage bytes (replacing `glyph`, which the
// caller still frees).
GlyphCoverage rasterize(FT_Glyph& glyph) {
    GlyphCoverage out;
    GlyphCache::getInstance()->countRasterization();
    // The final 1 lets FreeType destroy the outline glyph and put the bitmap glyph in its place.
    // On failure the original stays and the coverage returned is empty.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return out;
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bg->bitmap;
    out.left = bg->left;
    out.top = bg->top;
    out.width = int(bm.width);
    out.rows = int(bm.rows);
    out.pixels.resize(size_t(bm.width) * bm.rows);
    for (unsigned int row = 0; row < bm.rows; ++row)
        std::copy_n(bm.buffer + ptrdiff_t(row) * bm.pitch, bm.width, out.pixels.begin() + ptrdiff_t(row) * bm.width);
    return out;
}

// Hands each covered pixel of a coverage placed at the pen (penX, penY) to `put`.
template <class Put>
void drawCoverage(const GlyphCoverage& c, int penX, int penY, Put put) {
    // top counts upwards from the baseline: a pen at y 20 and a top of 12 put the first row at y
    // 8.
    for (int row = 0; row < c.rows; ++row) {
        const uint8_t* src = c.pixels.data() + size_t(row) * c.width;
        for (int col = 0; col < c.width; ++col)
            if (src[col]) put(penX + c.left + col, penY - c.top + row, float(src[col]) / 255.0f);
    }
}

uint32_t floatBits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Two one-dimensional passes, rows into tmp and then columns back into a, do the work of a full
// square kernel at far less cost. Pixels outside count as zero. A radius of 0 leaves a untouched,
// which makes a hard shadow.
void gaussianBlur(std::vector<float>& a, int w, int h, float blur) {
    const int r = blurRadius(blur);
    if (r <= 0) return;
    const float sigma = blurSigma(blur);
    std::vector<float> kernel(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += kernel[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    for (auto& k : kernel) k /= sum;
    std::vector<float> tmp(a.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0;
            for (int i = -r; i <= r; ++i) {
                int xx = x + i;
                if (xx >= 0 && xx < w) v += a[size_t(y) * w + xx] * kernel[size_t(i + r)];
            }
            tmp[size_t(y) * w + x] = v;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0;
            for (int i = -r; i <= r; ++i) {
                int yy = y + i;
                if (yy >= 0 && yy < h) v += tmp[size_t(yy) * w + x] * kernel[size_t(i + r)];
            }
            a[size_t(y) * w + x] = v;
        }
}

bool validStyle(const TextStyle& s) {
    const float values[] = {s.fontSize, s.width, s.height, s.strokeSize, s.shadowOffset.x, s.shadowOffset.y,
                            s.shadowBlur, s.fill.r, s.fill.g, s.fill.b, s.fill.a, s.strokeColor.r, s.strokeColor.g,
                            s.strokeColor.b, s.strokeColor.a, s.shadowColor.r, s.shadowColor.g, s.shadowColor.b,
                            s.shadowColor.a};
    for (float v : values)
        if (!finite(v)) return false;
    return s.width <= TextRenderer::kMaxSide && s.height <= TextRenderer::kMaxSide && s.strokeSize <= 64 &&
           s.shadowBlur <= 32 && std::fabs(s.shadowOffset.x) <= 256 && std::fabs(s.shadowOffset.y) <= 256;
}

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
Color4F clamp(const Color4F& c) { return Color4F(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)); }

} // namespace

bool TextRenderer::render(const std::string& text, const TextStyle& style, TextBitmap& out) {
    TextRun run;
    run.text = text;
    run.style.fontName = style.fontName;
    run.style.fontSize = style.fontSize;
    run.style.color = style.fill;
    return render(std::vector<TextRun>{run}, style, out);
}

bool TextRenderer::render(const std::vector<TextRun>& runs, const TextStyle& style, TextBitmap& out) {
    // Reset first and filled in only after the last check, so a false return leaves a default
    // bitmap.
    out = TextBitmap();
    if (!validStyle(style)) {
        log("TextRenderer: refusing a text style with sizes out of range");
        return false;
    }
    for (auto& run : runs) {
        if (!finite(run.style.fontSize) || run.style.fontSize > kMaxFontSize) {
            log("TextRenderer: refusing font size %g", double(run.style.fontSize));
            return false;
        }
    }

    // Lines break at a fixed or maximum width; a fitted width only breaks at newlines.
    LineMode mode = style.width > 0 ? style.lineMode : LineMode::Unlimited;
    float alignWidth = style.dynamicWidth ? 0 : style.width;
    TextLayout layout;
    layout.layout(runs, mode, style.width, style.hAlign, alignWidth);

    float areaW = style.width > 0 && !style.dynamicWidth ? style.width : std::ceil(layout.width());
    if (style.dynamicWidth && style.width > 0) areaW = std::min(areaW, style.width);
    float areaH = style.height > 0 ? style.height : std::ceil(layout.height());
    if (areaW > kMaxSide || areaH > kMaxSide || double(areaW) * double(areaH) > double(kMaxPixels)) {
        log("TextRenderer: text of %g x %g pixels is too large", double(areaW), double(areaH));
        return false;
    }
    // Empty text ends here unless the style fixes both width and height, which gives a blank
    // bitmap.
    if (areaW < 1 || areaH < 1) return false;

    // Half the stroke lies outside the outline, with one more pixel for soft edges: a size of 3
    // gives ceil(1.5) + 1 = 3.
    const int strokePad = style.stroke && style.strokeSize > 0 ? int(std::ceil(style.strokeSize / 2)) + 1 : 0;
    int blurPad = 0, dx = 0, dy = 0;
    if (style.shadow) {
        blurPad = blurRadius(style.shadowBlur);
        dx = int(std::lround(style.shadowOffset.x));
        dy = int(std::lround(-style.shadowOffset.y)); // bitmap rows run downwards
    }
    // The offset moves padding from one side to the other. With a blur radius of 5 and dx 3 the
    // left needs 2 and the right 8; at dx 10 the left needs none and the right 15.
    out.paddingLeft = strokePad + std::max(0, blurPad - dx);
    out.paddingRight = strokePad + std::max(0, blurPad + dx);
    out.paddingTop = strokePad + std::max(0, blurPad - dy);
    out.paddingBottom = strokePad + std::max(0, blurPad + dy);
    out.area = Size(areaW, areaH);
    out.width = int(areaW) + out.paddingLeft + out.paddingRight;
    out.height = int(areaH) + out.paddingTop + out.paddingBottom;
    out.lineCount = layout.lineCount();

    // Negative when the text is taller than the area: 50 in 40, centred, starts at -5. Pixels
    // outside the canvas are clipped while drawing.
    float blockTop = 0;
    if (style.vAlign == TextVAlignment::CENTER) blockTop = std::floor((areaH - layout.height()) / 2);
    else if (style.vAlign == TextVAlignment::BOTTOM) blockTop = areaH - layout.height();
    const float originX = float(out.paddingLeft), originY = float(out.paddingTop) + blockTop;

    Canvas canvas;
    canvas.w = out.width;
    canvas.h = out.height;
    canvas.rgba.assign(size_t(canvas.w) * canvas.h * 4, 0.0f);
    const bool stroking = strokePad > 0;
    if (stroking) canvas.cover.assign(size_t(canvas.w) * canvas.h, 0.0f);

    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    // The stroker must come from the same FreeType library as the glyphs, so it is reached through
    // a face. Its radius is in 26.6 fixed point: a stroke size of 3 becomes 96. If it can't be
    // created, glyphs are drawn without a border.
    if (stroking && !layout.glyphs().empty()) {
        library = layout.glyphs().front().face->ftFace()->glyph->library;
        if (FT_Stroker_New(library, &stroker) == 0)
            FT_Stroker_Set(stroker, FT_Fixed(style.strokeSize / 2 * 64), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
        else
            stroker = nullptr;
    }

    GlyphCache* cache = GlyphCache::getInstance();
    for (const PlacedGlyph& g : layout.glyphs()) {
        if (!g.face) continue;
        const float px = originX + g.x, py = originY + g.y;
        // floor, not truncation, keeps the fraction from going negative: -0.25 becomes pixel -1
        // and phase 48 of 64.
        const int ix = int(std::floor(px)), iy = int(std::floor(py));
        // Sub-pixel pen positions keep the spacing the shaper asked for.
        const FT_Pos phaseX = FT_Pos((px - float(ix)) * 64), phaseY = FT_Pos((py - float(iy)) * 64);

        // The key holds what changes the shape. Colour is left out, so one entry serves text of
        // different colours; the border key differs by the stroke size.
        GlyphCache::Key fillKey;
        fillKey.face = g.face;
        fillKey.glyph = g.glyph;
        fillKey.sizeBits = floatBits(g.size);
        fillKey.phaseX = uint8_t(phaseX);
        fillKey.phaseY = uint8_t(phaseY);
        fillKey.bold = g.bold;
        fillKey.italic = g.italic;
        GlyphCache::Key borderKey = fillKey;
        borderKey.strokeBits = floatBits(style.strokeSize);

        const GlyphCoverage* fill = cache->find(fillKey);
        const GlyphCoverage* border = stroker ? cache->find(borderKey) : nullptr;
        GlyphCoverage newFill, newBorder;
        const bool needFill = !fill, needBorder = stroker && !border;
        if (needFill || needBorder) {
            // A glyph that can't be sized, loaded or had as an outline is skipped with its border.
            // Nothing is stored for it, so the next render tries again.
            if (!g.face->setPixelSize(g.size)) continue;
            FT_Face face = g.face->ftFace();
            if (FT_Load_Glyph(face, g.glyph, kLoadFlags) != 0) continue;
            if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
            FT_Outline* outline = &face->glyph->outline;
            if (g.italic) {
                // Shears x by 0.2 of y: a point 10 pixels above the baseline moves 2 to the right.
                FT_Matrix slant = {0x10000, FT_Fixed(kItalicSlant * 0x10000), 0, 0x10000};
                FT_Outline_Transform(outline, &slant);
            }
            if (g.bold) FT_Outline_Embolden(outline, FT_Pos(std::max(1.0f, g.size / 24.0f) * 64));
            FT_Outline_Translate(outline, phaseX, -phaseY);

            FT_Glyph glyph = nullptr;
            if (FT_Get_Glyph(face->glyph, &glyph) != 0) continue;
            // The border comes first and from a copy: rasterize turns glyph itself into a bitmap,
            // and a bitmap can't be stroked.
            if (needBorder) {
                FT_Glyph stroked = nullptr;
                if (FT_Glyph_Copy(glyph, &stroked) == 0) {
                    if (FT_Glyph_Stroke(&stroked, stroker, 1) == 0) newBorder = rasterize(stroked);
                    FT_Done_Glyph(stroked);
                }
                border = &newBorder;
            }
            if (needFill) {
                newFill = rasterize(glyph);
                fill = &newFill;
            }
            FT_Done_Glyph(glyph);
        }
        if (border) drawCoverage(*border, ix, iy, [&](int x, int y, float c) { coverPixel(canvas, x, y, c); });
        Color4F color = clamp(g.color);
        drawCoverage(*fill, ix, iy, [&](int x, int y, float c) { blendPixel(canvas, x, y, color, c); });
        // Stored only after drawing: an insert may evict what find handed out.
        if (needBorder) cache->insert(borderKey, std::move(newBorder));
        if (needFill) cache->insert(fillKey, std::move(newFill));
    }
    if (stroker) FT_Stroker_Done(stroker);

    for (const TextDecoration& d : layout.underlines()) {
        // Columns are widened outwards, rows are rounded, and a thin bar still gets one row: top
        // 20.3 and thickness 0.4 fill row 20.
        int x0 = int(std::floor(originX + d.rect.origin.x)), x1 = int(std::ceil(originX + d.rect.getMaxX()));
        int y0 = int(std::floor(originY + d.rect.origin.y + 0.5f));
        int y1 = std::max(y0 + 1, int(std::floor(originY + d.rect.getMaxY() + 0.5f)));
        Color4F color = clamp(d.color);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) blendPixel(canvas, x, y, color, 1.0f);
        if (stroking) {
            int r = strokePad - 1;
            for (int y = y0 - r; y < y1 + r; ++y)
                for (int x = x0 - r; x < x1 + r; ++x) coverPixel(canvas, x, y, 1.0f);
        }
    }

    // Text over stroke, then the pair over its shadow.
    const size_t count = size_t(canvas.w) * canvas.h;
    const Color4F sc = clamp(style.strokeColor);
    if (stroking) {
        // Adds the stroke behind what is there, so it shows only through the uncovered part, 1 -
        // alpha. At alpha 0.25 an opaque stroke adds 0.75.
        for (size_t i = 0; i < count; ++i) {
            float* p = &canvas.rgba[i * 4];
            float a = sc.a * canvas.cover[i];
            float k = 1 - p[3];
            p[0] += sc.r * a * k;
            p[1] += sc.g * a * k;
            p[2] += sc.b * a * k;
            p[3] += a * k;
        }
    }
    if (style.shadow) {
        const Color4F shc = clamp(style.shadowColor);
        // Kept in its own plane, since the blending loop below changes the canvas alpha. It takes
        // text and stroke together, shifted by the offset.
        std::vector<float> alpha(count, 0.0f);
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x) {
                int sx = x - dx, sy = y - dy;
                if (sx >= 0 && sy >= 0 && sx < canvas.w && sy < canvas.h)
                    alpha[size_t(y) * canvas.w + x] = canvas.rgba[(size_t(sy) * canvas.w + sx) * 4 + 3];
            }
        gaussianBlur(alpha, canvas.w, canvas.h, style.shadowBlur);
        for (size_t i = 0; i < count; ++i) {
            float* p = &canvas.rgba[i * 4];
            float a = shc.a * alpha[i];
            float k = 1 - p[3];
            p[0] += shc.r * a * k;
            p[1] += shc.g * a * k;
            p[2] += shc.b * a * k;
            p[3] += a * k;
        }
    }

    out.pixels.resize(count * 4);
    for (size_t i = 0; i < count * 4; ++i)
        out.pixels[i] = uint8_t(std::lround(clamp01(canvas.rgba[i]) * 255.0f));
    // Rounding may leave a colour channel above alpha; premultiplied data must not.
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = &out.pixels[i * 4];
        p[0] = std::min(p[0], p[3]);
        p[1] = std::min(p[1], p[3]);
        p[2] = std::min(p[2], p[3]);
    }

    // Flips the boxes to a bottom-left origin of the text area, without padding. In an area 100
    // high with blockTop 10, a box at y 20 with height 15 gets 100 - 45 = 55.
    for (const LinkBox& box : layout.links()) {
        LinkBox b = box;
        b.rect.origin.y = areaH - (blockTop + box.rect.origin.y + box.rect.size.height);
        out.links.push_back(b);
    }
    return true;
}

} // namespace engine
