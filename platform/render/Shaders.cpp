#include "platform/render/Shaders.h"

namespace shaders {

// Flat, bright shading: a hemisphere term (sky above, ground below) plus ambient and
// one sun. The faces are flat, so lighting per vertex equals lighting per pixel and
// costs far less on a software rasteriser; only the fog, whose distance changes across
// a face, is worked out per pixel.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_skyLight;
uniform vec3 u_groundLight;
out vec3 v_world;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    vec4 color = u_color * a_color;
    if (u_lit == 1) {
        vec3 n = normalize(u_normalMatrix * a_normal);
        float sun = max(dot(n, u_toLight), 0.0);
        vec3 hemisphere = mix(u_groundLight, u_skyLight, n.y * 0.5 + 0.5);
        color.rgb *= u_ambient + hemisphere + u_lightColor * sun;
    }
    v_color = color;
    v_uv = a_uv;
    gl_Position = u_viewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec3 u_eye;
uniform vec3 u_fog;        // start, 1 / (end - start), on (1) or off (0)
uniform vec3 u_fogColor;
uniform vec3 u_screenUv;   // 1 / viewport width, 1 / viewport height, on (1) or off (0)
out vec4 o_color;
void main() {
    vec2 uv = u_screenUv.z > 0.5 ? gl_FragCoord.xy * u_screenUv.xy : v_uv;
    vec4 base = v_color * texture(u_texture, uv);
    float f = clamp((distance(v_world, u_eye) - u_fog.x) * u_fog.y, 0.0, 1.0) * u_fog.z;
    o_color = vec4(mix(base.rgb, u_fogColor, f), base.a);
}
)";

// A vertex-coloured surface: the same colour and fog with no texture fetch, which is
// a sixth of a software rasteriser's frame.
const char* const kMeshFragmentUntextured = R"(#version 300 es
precision highp float;
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_eye;
uniform vec3 u_fog;        // start, 1 / (end - start), on (1) or off (0)
uniform vec3 u_fogColor;
out vec4 o_color;
void main() {
    float f = clamp((distance(v_world, u_eye) - u_fog.x) * u_fog.y, 0.0, 1.0) * u_fog.z;
    o_color = vec4(mix(v_color.rgb, u_fogColor, f), v_color.a);
}
)";

// One triangle that covers the screen; the fragment finds its view ray's height.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 u_inverseViewProjection;
out vec3 v_direction;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // A view ray's direction is linear across the screen: find it at the corners only.
    vec4 nearPoint = u_inverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    v_direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only uncovered pixels pass
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 v_direction;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
out vec4 o_color;
void main() {
    float h = normalize(v_direction).y;
    vec3 rgb = h >= 0.0 ? mix(u_horizon, u_top, sqrt(h)) : mix(u_horizon, u_bottom, sqrt(-h));
    o_color = vec4(rgb, 1.0);
}
)";

// Sprites give two coordinates (target pixels; the third reads as 0), effects three
// (the world): each draw's matrix takes them to the screen.
const char* const kColoredVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

// Premultiplied: the texture's straight alpha is applied here, the colour's already was.
const char* const kEffectFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (t.a < 0.02) discard;
    o_color = vec4(t.rgb * t.a * v_color.rgb, t.a * v_color.a);
}
)";

}  // namespace shaders
