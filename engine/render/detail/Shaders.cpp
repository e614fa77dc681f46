/*
 * Holds the GLSL bodies of four programs, each a vertex and a fragment stage whose out and in
 * variables must agree by name and type. None has a #version line or the float precision GL ES
 * wants in fragment stages, so both must be put in front before compiling. Attribute locations are
 * fixed here, and vertex buffers must follow them. The lit and shadow vertex stages read position
 * and instance rows from the same locations (0 and 3 to 5), so the same buffers can feed both.
 */
#include "engine/render/detail/Shaders.h"

namespace engine::detail {

// ---- lit meshes: flat faces, hemisphere ambient, a warm sun, filtered shadow map, haze
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRow0; // the instance's affine world matrix, by rows
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
void main() {
    mat4 world = transpose(mat4(aRow0, aRow1, aRow2, vec4(0.0, 0.0, 0.0, 1.0)));
    vec4 p = world * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(world) * aNormal);
    vWorld = p.xyz;
    vNormal = n;
    vColor = aColor * aInstanceColor;
    vLight = uLightViewProjection * vec4(p.xyz + n * uNormalBias, 1.0);
    gl_Position = uViewProjection * p;
}
)";

// Sun() gives 1 for full sun and 0 for full shadow; points outside the map count as lit. Soft mode
// averages nine taps 1.25 texels apart, so three blocked taps leave 6/9, about 0.67. The wrapped
// diffuse gives a face edge-on to the sun (0 + 0.25) / 1.25 = 0.2 and reaches zero only at a dot
// product of -0.25. Back faces flip their normal, so both sides shade alike. Haze also covers
// unlit meshes. uFog and uShadowFade need x below y, as smoothstep is undefined otherwise.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
out vec4 fragColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uCamera;
uniform int uUnlit;
uniform int uShadowMode; // 0 off, 1 one tap, 2 soft
uniform float uShadowStrength;
uniform float uShadowTexel; // in map uv
uniform float uDepthBias;
uniform vec2 uShadowFade;
uniform sampler2DShadow uShadowMap;

float Sun() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0)
        return 1.0;
    float ref = p.z - uDepthBias;
    if (uShadowMode == 1)
        return texture(uShadowMap, vec3(p.xy, ref));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25, ref));
    return sum / 9.0;
}

void main() {
    vec3 albedo = vColor.rgb;
    vec3 color = albedo;
    float dist = distance(vWorld, uCamera);
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing)
            n = -n;
        // Wrapped diffuse keeps the shaded sides bright, the genre's soft look.
        float ndl = clamp((dot(n, -uLightDirection) + 0.25) / 1.25, 0.0, 1.0);
        float lit = 1.0;
        if (uShadowMode > 0) {
            float fade = 1.0 - smoothstep(uShadowFade.x, uShadowFade.y, dist);
            lit = mix(1.0, Sun(), uShadowStrength * fade);
        }
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = albedo * (ambient + uLightColor * ndl * lit);
    }
    color = mix(color, uFogColor, smoothstep(uFog.x, uFog.y, dist));
    fragColor = vec4(color, vColor.a);
}
)";

// ---- shadow map: depth only
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
uniform mat4 uLightViewProjection;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    gl_Position = uLightViewProjection * vec4(world, 1.0);
}
)";

// The lit pass samples only depth, which the rasterizer writes; this colour carries no
// information.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// ---- sky: one full-screen triangle with a vertical gradient
const char* const kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), so the triangle overhangs the screen
// and vHeight runs from 0 at the bottom edge to 1 at the top. Depth is exactly 1.0, the far plane:
// against a buffer cleared to 1.0 a LESS depth test would reject it, LEQUAL passes.
const char* const kSkyFragment = R"(
in float vHeight;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
void main() {
    fragColor = vec4(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// ---- 2-D: plain, textured and distance-field text quads, rounded corners, per-pixel masks
const char* const k2DVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec4 aClip;
uniform mat4 uTransform;
out vec2 vCanvas;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vShape;
out vec4 vParams;
out vec4 vClip;
void main() {
    vCanvas = aPosition;
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vShape = aShape;
    vParams = aParams;
    vClip = aClip;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// vParams holds corner radius, kind (1 image, 2 text, else plain) and outline width in atlas
// pixels. A glyph sample of 136 means (136 - 128) / 16 = 0.5 pixel inside. Dividing by fwidth
// keeps edges about one screen pixel wide at any scale, and its 1e-3 floor avoids a division by
// zero. For corners, vShape is the offset from the centre and the half size: with half size 10,
// radius 4 and offset (10,10), q is (4,4) and d about 1.66, outside. Output alpha is not
// premultiplied.
const char* const k2DFragment = R"(
in vec2 vCanvas;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vShape;
in vec4 vParams;
in vec4 vClip;
out vec4 fragColor;
uniform sampler2D uImage;
uniform sampler2D uFont;
void main() {
    if (vCanvas.x < vClip.x || vCanvas.y < vClip.y || vCanvas.x >= vClip.z || vCanvas.y >= vClip.w)
        discard;
    vec4 c = vColor;
    int kind = int(vParams.y + 0.5);
    if (kind == 1) {
        c *= texture(uImage, vUv);
    } else if (kind == 2) {
        // Distance in atlas pixels, positive inside the glyph (stb: 128 on the edge, 16 per pixel).
        float d = (texture(uFont, vUv).r * 255.0 - 128.0) / 16.0;
        float w = max(fwidth(d), 1e-3);
        float fill = clamp(d / w + 0.5, 0.0, 1.0) * vColor.a;
        float edge = vParams.z > 0.0 ? clamp((d + vParams.z) / w + 0.5, 0.0, 1.0) * vOutline.a : 0.0;
        float a = fill + edge * (1.0 - fill);
        if (a <= 0.0)
            discard;
        c = vec4((vColor.rgb * fill + vOutline.rgb * edge * (1.0 - fill)) / a, a);
    }
    if (vParams.x > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + vParams.x;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.x;
        c.a *= clamp(0.5 - d / max(fwidth(d), 1e-3), 0.0, 1.0);
    }
    if (c.a <= 0.0)
        discard;
    fragColor = c;
}
)";

} // namespace engine::detail
