/*
 * Declares the GLSL source strings from which programs are built, each a vertex (_vert) or
 * fragment (_frag) half that needs a partner with the same varyings.
 */
#pragma once

namespace engine {
namespace shaders {
extern const char* PositionTextureColor_vert;
extern const char* PositionTextureColor_frag;
extern const char* PositionTextureColorAlphaTest_frag;
extern const char* PositionColor_vert;
extern const char* PositionColor_frag;
extern const char* Position_uColor_vert;
extern const char* Position_uColor_frag;
extern const char* PositionTextureA8Color_frag;
extern const char* PositionTextureETCAlpha_frag;
extern const char* PositionTexture_vert;
extern const char* PositionTexture_frag;
} // namespace shaders
} // namespace engine
