/*
 * Holds the GLSL sources of the built-in programs as raw strings, to be compiled at run time. A
 * vertex and a fragment source fit together when their varyings match in name and type, so the
 * PositionTextureColor vertex source serves the plain, alpha-test, A8 and ETC fragment sources
 * alike. CC_MVPMatrix and CC_Texture0 are used here without being declared, so whatever compiles
 * these strings has to put the declarations in front, along with a default float precision for
 * fragment shaders on GL ES.
 */
#include "engine/renderer/Shaders.h"

namespace engine {
namespace shaders {

// On GL ES, lowp is enough for colours between 0 and 1, while texture coordinates need the finer
// steps of mediump.
const char* PositionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* PositionTextureColor_frag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// The test reads the texture's own alpha before the vertex colour is applied, so fading a sprite
// does not change its cut-out shape. With CC_alpha_value at 0.5, a texel of alpha 0.5 is
// discarded, while one of 0.6 stays even if the vertex alpha then brings it down to 0.3.
const char* PositionTextureColorAlphaTest_frag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float CC_alpha_value;
void main()
{
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* PositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* PositionColor_frag = R"(
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// One uniform colours the whole draw. Uniforms are zero after linking, so u_color, and u_pointSize
// when drawing GL_POINTS, must be set first.
const char* Position_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* Position_uColor_frag = R"(
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Alpha-only textures (text): colour from the vertex, coverage from the texture.
const char* PositionTextureA8Color_frag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// ETC atlases carry no alpha: the colour image sits in the upper half and its
// alpha mask, in the red channel, in the lower half.
const char* PositionTextureETCAlpha_frag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    vec4 color = texture2D(CC_Texture0, v_texCoord);
    color.a = texture2D(CC_Texture0, v_texCoord + vec2(0.0, 0.5)).r;
    gl_FragColor = v_fragmentColor * color;
}
)";

// Reads no a_color, so vertex tint and opacity have no effect with this pair.
const char* PositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* PositionTexture_frag = R"(
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

} // namespace shaders
} // namespace engine
