#ifdef GL_ES
precision mediump float;
#endif
// The dials screen's shader tile: the picture tinted by two parameter vectors.
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 params0;
uniform vec4 params1;
void main() {
    vec4 t = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    vec3 tint = vec3(0.5 + 0.5 * sin(params0.x), 0.5 + 0.5 * sin(params0.x + 2.1), 0.5 + 0.5 * sin(params0.x + 4.2));
    gl_FragColor = vec4(t.rgb * mix(vec3(1.0), tint, params1.x), t.a);
}
