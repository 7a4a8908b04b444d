#include "host/render/gl/GLShaderSources.h"

namespace host::gl::shaders {

// Full-screen triangle from gl_VertexID. The world view ray through a pixel (the far point minus
// the near point) is linear across the screen for perspective and orthographic cameras, so it is
// made per vertex and only normalised per pixel.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec2 vNdc;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    vec4 n = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 f = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = f.xyz / f.w - n.xyz / n.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
in vec3 vRay;
uniform float uOrtho;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float h = uOrtho > 0.5 ? vNdc.y * 0.5 : dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uBottom, pow(clamp(-h, 0.0, 1.0), 0.45));
    // A fraction of a step of ordered noise hides banding in the 8-bit gradient.
    float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(c + (dither - 0.5) / 255.0, 1.0);
}
)";

// The low tier's sky: the gradient's curves taken as square roots.
const char* const kSkyLowFragment = R"(
in vec2 vNdc;
in vec3 vRay;
uniform float uOrtho;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    float h = uOrtho > 0.5 ? vNdc.y * 0.5 : vRay.y * inversesqrt(dot(vRay, vRay));
    float t = sqrt(clamp(abs(h), 0.0, 1.0));
    fragColor = vec4(mix(uHorizon, h >= 0.0 ? uTop : uBottom, t), 1.0);
}
)";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * world;
}
)";

// Lighting in linear space: squared half-Lambert diffuse (no black terminator), a hemisphere
// ambient tinted by the sky, an optional rim, then fog to the horizon and back to sRGB.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uUnlit;
uniform vec4 uEmission;
uniform float uRim;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
void main() {
    vec4 tex = texture(uTexture, vUv);
    vec4 base = uColor * tex;
    vec3 albedo = toLinear(base.rgb);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPos - vWorld);
    vec3 lit = albedo;
    if (uUnlit < 0.5) {
        float wrap = dot(n, uToLight) * 0.5 + 0.5;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        lit = albedo * (ambient + uLightColor * wrap * wrap);
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * uRim;
        lit += rim * (uAmbientSky + uLightColor * 0.5);
    }
    lit += toLinear(uEmission.rgb) * uEmission.a;
    float fog = uFog.x * clamp((distance(uCameraPos, vWorld) - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
    lit = mix(lit, uFogColor, fog);
    fragColor = vec4(toSrgb(lit), base.a);
}
)";

// The low tier's mesh program: the same terms lit once per vertex instead of per pixel, and the
// sRGB curve taken as a square (so the pixel's work is a multiply, the fog and a square root). The
// fog stays per pixel: the distance interpolated across a large face (a floor whose far corners
// lie in the fog) would fog all of it.
// On a software rasteriser the per-pixel pow calls are most of a frame.
const char* const kMeshLowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMatrix;
uniform vec4 uUvTransform;
uniform float uUnlit;
uniform vec4 uEmission;
uniform float uRim;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec3 vLight;
out vec3 vAdd;
out vec3 vFromEye;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    vec3 toEye = normalize(uCameraPos - world.xyz);
    vLight = vec3(1.0);
    vAdd = uEmission.rgb * uEmission.rgb * uEmission.a;
    if (uUnlit < 0.5) {
        float wrap = dot(n, uToLight) * 0.5 + 0.5;
        vLight = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * wrap * wrap;
        float edge = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
        vAdd += edge * edge * edge * uRim * (uAmbientSky + uLightColor * 0.5);
    }
    vFromEye = world.xyz - uCameraPos;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshLowFragment = R"(
in vec2 vUv;
in vec3 vLight;
in vec3 vAdd;
in vec3 vFromEye;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    float fog = uFog.x * clamp((length(vFromEye) - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
    vec3 lit = mix(base.rgb * base.rgb * vLight + vAdd, uFogColor, fog);
    fragColor = vec4(sqrt(max(lit, vec3(0.0))), base.a);
}
)";

// Instanced quads spanned by two world axes: camera right/up for particles, world x/z for shadows.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uAxisU;
uniform vec3 uAxisV;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 world = aCentre + (uAxisU * aCorner.x + uAxisV * aCorner.y) * aSize;
    vUv = aCorner + 0.5;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
}
)";

// The low tier's blob shadows: the soft disc's falloff, (1 - r^2)^2, worked out per pixel instead
// of a filtered read of its texture.
const char* const kShadowLowFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec2 d = vUv * 2.0 - 1.0;
    float k = 1.0 - min(dot(d, d), 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * k * k);
}
)";

// Signed-distance text; positions are already in the space of uMatrix (world or overlay pixels).
// aAtlas is in atlas pixels, aOutline.x the distance value where the outline ends.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aAtlas;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutlineColor;
layout(location = 4) in float aOutline;
uniform mat4 uMatrix;
out vec2 vAtlas;
out vec4 vColor;
out vec4 vOutlineColor;
out float vOutline;
void main() {
    vAtlas = aAtlas;
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vOutline = aOutline;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const kTextFragment = R"(
in vec2 vAtlas;
in vec4 vColor;
in vec4 vOutlineColor;
in float vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vAtlas / vec2(textureSize(uAtlas, 0))).r;
    float aa = max(fwidth(d) * 0.7, 0.002);
    float fill = smoothstep(0.5 - aa, 0.5 + aa, d);
    float outer = smoothstep(vOutline - aa, vOutline + aa, d);
    vec4 c = mix(vOutlineColor, vColor, fill);
    fragColor = vec4(c.rgb, c.a * outer);
    if (fragColor.a <= 0.0) discard;
}
)";

// One rect per draw: a unit quad placed by uRect (pixels, top-left origin), with optional fill
// clipping and rounded corners evaluated per pixel.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uProjection;
uniform vec4 uRect;
uniform vec4 uUvRect;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vLocal = aCorner;
    vUv = uUvRect.xy + aCorner * uUvRect.zw;
    // Textures are stored bottom row first (mesh uv convention); overlay uvs count from the top.
    vUv.y = 1.0 - vUv.y;
    gl_Position = uProjection * vec4(uRect.xy + aCorner * uRect.zw, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vLocal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uSize;
uniform float uRadius;
uniform int uFillMode;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform float uClockwise;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
    float coverage = 1.0;
    vec2 px = vLocal * uSize;
    if (uFillMode == 1) {
        float along = uFillOrigin == 1 ? uSize.x - px.x : px.x;
        coverage = clamp(uFillAmount * uSize.x - along + 0.5, 0.0, 1.0);
    } else if (uFillMode == 2 && uFillAmount < 1.0) {
        vec2 p = px - 0.5 * uSize;
        // Screen angle clockwise from straight up (y grows downwards here).
        float a = atan(p.x, -p.y);
        float start = uFillOrigin == 1 ? 0.25 : uFillOrigin == 3 ? 0.5 : uFillOrigin == 0 ? 0.75 : 0.0;
        float rel = fract(a / TAU - start + 1.0);
        if (uClockwise < 0.5) rel = fract(1.0 - rel);
        coverage = clamp((uFillAmount - rel) * TAU * length(p) + 0.5, 0.0, 1.0);
        if (uFillAmount <= 0.0) coverage = 0.0;
    }
    if (uRadius > 0.0) {
        vec2 q = abs(px - 0.5 * uSize) - (0.5 * uSize - vec2(uRadius));
        float dist = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - uRadius;
        coverage *= clamp(0.5 - dist, 0.0, 1.0);
    }
    vec4 c = uColor * texture(uTexture, vUv);
    fragColor = vec4(c.rgb, c.a * coverage);
    if (fragColor.a <= 0.0) discard;
}
)";

// The low tier's 3-D passes scaled up to the frame: one full-screen triangle from gl_VertexID
// reading the smaller picture with bilinear filtering. On a software rasteriser a plain texture
// read like this is quicker than the driver's own scaling copy.
const char* const kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vUv = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

}  // namespace host::gl::shaders
