/*
 * Plain value types for colours, blend factors and vertices, with helpers that build colours and
 * convert them from bytes to floats. The vertex structs are nested from small parts, so the order
 * of their fields decides the layout in memory.
 */
#pragma once
#include <cstdint>
#include "engine/base/Geometry.h"

namespace engine {

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    Color3B() = default;
    Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
};

// The default is all zero, so a colour that was never set is fully transparent, while a default
// Color3B is plain black.
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Color4B() = default;
    Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Components normally run from 0 to 1, but nothing clamps them.
struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
    Color4F() = default;
    Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline Color3B ccc3(uint8_t r, uint8_t g, uint8_t b) { return Color3B(r, g, b); }
inline Color4B ccc4(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color4B(r, g, b, a); }
inline Color4F ccc4f(float r, float g, float b, float a) { return Color4F(r, g, b, a); }
// Dividing by a float keeps the fraction: 255 becomes 1 and 127 about 0.498. An integer division
// would turn everything below 255 into 0.
inline Color4F ccc4FFromccc4B(Color4B c) { return Color4F(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); }
// There is no alpha to convert, so the result is opaque.
inline Color4F ccc4FFromccc3B(Color3B c) { return Color4F(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f); }

// Constants at namespace scope are local to each source file that includes them, so the header
// causes no duplicate definitions.
const Color3B ccWHITE(255, 255, 255);
const Color3B ccBLACK(0, 0, 0);
const Color3B ccRED(255, 0, 0);
const Color3B ccGREEN(0, 255, 0);
const Color3B ccBLUE(0, 0, 255);
const Color3B ccYELLOW(255, 255, 0);
const Color3B ccMAGENTA(255, 0, 255);
const Color3B ccORANGE(255, 127, 0);
const Color3B ccGRAY(166, 166, 166);

// GL blend factors.
struct BlendFunc {
    // The default pair suits colours already multiplied by their alpha: the source is added as it
    // is and the destination is scaled by 1 - alpha.
    unsigned int src = 1;  // GL_ONE
    unsigned int dst = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};
// For colours not multiplied by alpha, this is the source factor that goes with
// kBlendOneMinusSrcAlpha.
constexpr unsigned int kBlendSrcAlpha = 0x0302;
constexpr unsigned int kBlendOneMinusSrcAlpha = 0x0303;
constexpr unsigned int kBlendOne = 1;
constexpr unsigned int kBlendZero = 0;

struct Tex2F { float u = 0, v = 0; };
struct Vertex2F { float x = 0, y = 0; };
struct Vertex3F { float x = 0, y = 0, z = 0; };

// One textured, coloured vertex as the quad renderer uploads it.
struct V3F_C4B_T2F {
    // Position takes 12 bytes, colour 4 and texture coordinates 8: 24 in all without padding, at
    // offsets 0, 12 and 16. Reordering or adding fields changes the stride and these offsets.
    Vertex3F vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Corners in the order top-left, bottom-left, top-right, bottom-right.
struct V3F_C4B_T2F_Quad {
    // Read in this order as a triangle strip, the corners form tl-bl-tr and bl-tr-br, which
    // together cover the quad.
    V3F_C4B_T2F tl, bl, tr, br;
};

// The flat variant without z is 20 bytes, with colour at offset 8 and texture coordinates at 12.
struct V2F_C4B_T2F {
    Vertex2F vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4B_T2F_Triangle { V2F_C4B_T2F a, b, c; };

} // namespace engine
