// The GLSL programs of the renderer, as text.
// Sections:
//   scene         shared inputs, the vertex program, the finish, the ground patterns, fragment
//   lite scene    lighting worked out at the vertices for a software rasteriser
//   shadows       contact shadows, the shadow map
//   sky           the sky over the view, its shell, the painted cube
//   particles
//   widgets       the widget vertex program and its plain, rounded and backdrop shapes
#include "engine/render/shaders.h"

namespace engine::shaders {

// The per-vertex and per-instance inputs both scene vertex programs read (SceneAttrib).
const char* const kSceneInputs = R"(
// The ground's colours change from vertex to vertex (its materials blended); every other
// surface's are its instance's own.
#if PATTERN == 9
#define SURFACE_COLOURS smooth
#else
#define SURFACE_COLOURS flat
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec3 iN0;
layout(location = 8) in vec3 iN1;
layout(location = 9) in vec3 iN2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iColor2;
layout(location = 12) in vec4 iEmissive;
layout(location = 13) in vec4 iParams;
layout(location = 14) in vec4 aPaint;
layout(location = 15) in vec2 aGlowPart;
uniform mat4 uViewProj;
// The vertex moved out of the view when it belongs to another part of its mesh than the one
// the instance draws: its triangles shrink to nothing.
vec4 inPart(vec4 world) { return abs(aGlowPart.y - iParams.w) < 0.5 ? world : vec4(0.0); }
)";

// This program leans on kSceneInputs, which declares its attributes, uViewProj and inPart, so that
// text must come first. Normals go through their own matrix (iN0 to iN2) rather than the model
// matrix, and are normalised afterwards, so that matrix may carry scale. vSize takes the lengths
// of the model matrix's first and third columns: for a unit shape scaled to 4 by 2.5 m it is (4,
// 2.5), which the parking bay pattern needs to paint in metres. Names, types and flat or smooth
// must agree with the inputs of kScenePatterns and kSceneFragment.
const char* const kSceneVertex = R"(
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec2 vUv;
out vec4 vShadow;
out vec3 vNormal;
SURFACE_COLOURS out vec4 vColor;
SURFACE_COLOURS out vec4 vColor2;
flat out vec4 vEmissive;
flat out vec4 vParams;
flat out vec2 vSize;
out vec3 vPaint;
out vec2 vGlossGlow;
void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vPaint = aPaint.rgb;
    vGlossGlow = vec2(aPaint.a, aGlowPart.x);
    vNormal = normalize(mat3(iN0, iN1, iN2) * aNormal);
    vUv = aUv;
    vShadow = uShadowMatrix * world;
    vColor = iColor;
    vColor2 = iColor2;
    vEmissive = iEmissive;
    vParams = iParams;
    vSize = vec2(length(iM0.xyz), length(iM2.xyz));
    gl_Position = inPart(uViewProj * world);
}
)";

// Colours are squared to become linear and finish takes the square root, so the two must stay a
// pair. The haze goes with the square of the distance: at uFogDistance about 0.14 of the colour is
// left, at half of it about 0.61. The max with 1 avoids a division by zero when the fog distance
// is 0. The shoulder then turns 1.0 into 0.89 and can never reach 8.34. A lamp's f is zero from
// its reach outwards, and at half its reach f * f is 0.56, so its light ends without a visible
// rim.
const char* const kSceneFinish = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDistance;
vec3 toLinear(vec3 c) { return c * c; }
// A linear colour seen from the camera: hazed with distance, softly limited, back to gamma.
vec3 finish(vec3 c, vec3 world) {
    vec3 d = world - uCameraPos;
    float fd2 = dot(d, d) / max(uFogDistance * uFogDistance, 1.0);
    c = mix(c, toLinear(uFogColor), 1.0 - exp2(-fd2 * 2.885));
    c = c / (1.0 + c * 0.12);  // soft shoulder instead of hard clipping
    return sqrt(max(c, vec3(0.0)));
}
// How much of a colour at world is left once hazed.
float unhazed(vec3 world) {
    vec3 d = world - uCameraPos;
    return exp2(-dot(d, d) / max(uFogDistance * uFogDistance, 1.0) * 2.885);
}
#if LAMPS > 0
// The lamps near the camera (a scene with lamps only): position and one over the square of its
// reach; linear colour and how sharply a spot's edge rises; a spot's axis and the cosine of its
// cone's half angle (under -1 all round). Every operation here is paid at every pixel of a
// software rasteriser: no smoothstep, no normalised direction.
uniform vec4 uLampPos[LAMPS];
uniform vec4 uLampColor[LAMPS];
uniform vec4 uLampSpot[LAMPS];
// The lamps' light falling on a surface at world facing n (linear, times its albedo).
vec3 lampLight(vec3 world, vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < LAMPS; ++i) {
        vec3 d = uLampPos[i].xyz - world;
        float d2 = dot(d, d);
        float ir = inversesqrt(max(d2, 1e-4));
        float f = max(1.0 - d2 * uLampPos[i].w, 0.0);
        float s = clamp((-dot(d, uLampSpot[i].xyz) * ir - uLampSpot[i].w) * uLampColor[i].w, 0.0, 1.0);
        sum += uLampColor[i].rgb * (f * f * s * max(dot(n, d) * ir, 0.0));
    }
    return sum;
}
#endif
)";

// This text needs toLinear declared before it, and PATTERN defined as a number. albedo sets gloss
// before it returns, so callers can rely on it for every pattern; asphalt then raises it to at
// least 0.15. The scale is held to 0.01 or more because w divides by it. GLSL's mod keeps the
// checker even across zero: cells 0 and -1 add up to -1, which gives 1 and so the second colour.
// In the parking bay, a point 0.1 m from an edge is border, and the dashed frame lies from 0.4 to
// 0.512 m in.
const char* const kScenePatterns = R"(
#if PATTERN == 9
#define SURFACE_COLOURS smooth
#else
#define SURFACE_COLOURS flat
#endif
in vec3 vWorld;
in vec2 vUv;
#if defined(LITE)
flat in vec4 vColor;
flat in vec4 vColor2;
#else
SURFACE_COLOURS in vec4 vColor;
SURFACE_COLOURS in vec4 vColor2;
#endif
flat in vec4 vParams;
flat in vec2 vSize;
uniform sampler2D uNoise;
#ifdef LITE
flat in vec3 vMean;  // the lite grass's and dirt's colour
#endif
// Smooth value noise of period 64 from the noise texture (one lattice cell per unit); the second
// channel is another noise, the fourth a fine grain.
float noise(vec2 p) { return texture(uNoise, p * (1.0 / 64.0)).r; }
float noise2(vec2 p) { return texture(uNoise, p * (1.0 / 64.0)).g; }
#if PATTERN == 9
#ifdef LITE
// A software rasteriser fetches a texel lane by lane, at a cost near a third of the rest of the
// frame over the whole ground: the lite detail is a grain worked out from a hash of 4 cm cells,
// as strong as the vertices say (their materials' detail, faded with the distance, where it
// would shimmer).
in float vGrain;
float groundDetail(vec2 w) {
    ivec2 c = ivec2(floor(w * 160.0));
    uint h = uint(c.x * 73856093 ^ c.y * 19349663);
    h = (h ^ (h >> 13u)) * 0x5bd1e995u;
    h ^= h >> 15u;
    return 1.0 + (float(h & 1023u) * (1.0 / 1023.0) - 0.5) * vGrain;
}
#else
uniform sampler2D uDetail;
// The ground's detail at w (texture repeats), as strong as the vertex's weights say: blades,
// pebbles, ripples and clods, grain. One lookup, whatever the materials blended there.
float groundDetail(vec2 w) { return 1.0 + 2.0 * dot(texture(uDetail, w) - 0.5, vColor2); }
#endif
#endif
#ifdef LITE
// The texel itself: a software rasteriser's filtered lookup, which finds the same value at a
// texel's centre, costs it several times as much.
float hash(vec2 p) { return texelFetch(uNoise, ivec2(mod(floor(p), 256.0)), 0).a; }
#else
float hash(vec2 p) { return texture(uNoise, (floor(p) + 0.5) * (1.0 / 256.0)).a; }
#endif
// The surface colour with the pattern painted on (linear).
vec3 albedo(out float gloss) {
#ifdef LITE
    // The lite program paints its patterns in the picture's gamma: no conversions a pixel.
    vec3 a = vColor.rgb;
    vec3 b = vColor2.rgb;
#else
    vec3 a = toLinear(vColor.rgb);
    vec3 b = toLinear(vColor2.rgb);
#endif
    gloss = vParams.z;
    // One program per pattern: a software rasteriser runs every branch of an if.
    const int pattern = PATTERN;
    float s = max(vParams.y, 0.01);
    vec2 w = vWorld.xz / s;
    if (pattern == 1) {  // checker
        float c = mod(floor(w.x) + floor(w.y), 2.0);
        return mix(a, b, c);
    } else if (pattern == 2) {  // grass
#ifdef LITE
        // The mottling is faint and its lookup costs a software rasteriser more than the rest
        // of the pixel on the widest surface there is: the lite grass is its mean colour, as
        // the vertices worked it out.
        return vMean;
#else
        // Two lookups: broad mottling and patches from one, a fine grain from the other.
        vec4 broad = texture(uNoise, w * (0.35 / 64.0));
        vec4 fine = texture(uNoise, w * (1.7 / 64.0));
        vec3 g = mix(a * 0.8, a * 1.12, broad.r * 0.6 + fine.g * 0.4);
        g = mix(g, b, smoothstep(0.55, 0.8, broad.b) * 0.35);
        return g * (0.93 + 0.14 * fine.a);
#endif
    } else if (pattern == 3) {  // dirt track
#ifdef LITE
        return vMean;  // as the grass, drawn by the grass's program
#else
        vec4 broad = texture(uNoise, w * (0.6 / 64.0));
        vec4 fine = texture(uNoise, w * (3.0 / 64.0));
        vec3 d = mix(a * 0.85, a * 1.1, broad.r * 0.6 + fine.g * 0.4);
        return mix(d, b, smoothstep(0.8, 0.9, fine.a) * 0.5);
#endif
    } else if (pattern == 4) {  // asphalt
        vec4 t = texture(uNoise, w * (9.0 / 64.0));
        float n = t.r * 0.5 + t.a * 0.5;
        gloss = max(gloss, 0.15);
        return a * (0.85 + 0.3 * n);
    } else if (pattern == 5) {  // hazard stripes
        float t = fract((vWorld.x + vWorld.y + vWorld.z) / s);
        return mix(a, b, step(0.5, t));
    } else if (pattern == 6) {  // parking bay, in the plane's own units
        vec2 m = vUv * vSize;  // metres from one corner
        vec2 edge = min(m, vSize - m);
        float line = 0.16;
        float border = 1.0 - step(line, min(edge.x, edge.y));
        // A dashed inner frame and corner ticks for the painted look.
        float inner = step(line * 2.5, min(edge.x, edge.y)) * (1.0 - step(line * 3.2, min(edge.x, edge.y)));
        float dash = step(0.5, fract((m.x + m.y) * 0.8));
        float paint = max(border, inner * dash * 0.85);
        return mix(a, b, paint);
    } else if (pattern == 7) {  // wooden planks along x
        float plank = floor(vWorld.z / (s * 0.25));
        float g = noise(vec2(vWorld.x * 0.8, plank * 13.0)) * 0.5 +
                  noise2(vec2(vWorld.x * 6.0, plank * 7.0 + vWorld.z * 20.0)) * 0.5;
        float seam = smoothstep(0.0, 0.04, fract(vWorld.z / (s * 0.25)));
        return mix(a * 0.8, a * 1.1, g) * (0.6 + 0.4 * seam) * (0.9 + 0.2 * hash(vec2(plank, 3.0)));
    } else if (pattern == 8) {  // tiles
        vec2 f = fract(w);
        float grout = step(0.94, max(f.x, f.y));
        float tone = 0.92 + 0.16 * hash(floor(w));
        return mix(a * tone, b, grout);
    }
#if PATTERN == 9
    else if (pattern == 9) {  // natural ground
        return a * groundDetail(w);
    }
#endif
    return a;
}

)";

// It calls albedo, finish and lampLight and reads uCameraPos, so the finish and pattern texts go
// before it. Outside the shadow map's 0 to 1 square a point counts as sunlit. The 0.002 taken off
// the depth keeps a surface from shadowing itself, and full shadow still lets 0.18 of the sun
// through. Back faces turn their normal round, so thin shapes are lit from both sides. The
// highlight's exponent runs from 12 to 120: a gloss of 0.3 gives 44.4. The floor of 1e-4 keeps
// log2 away from zero. Shadow dims the sun's terms but not ambient, emissive or lamp light.
const char* const kSceneFragment = R"(
in vec4 vShadow;
in vec3 vNormal;
in vec3 vPaint;
in vec2 vGlossGlow;
flat in vec4 vEmissive;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowOn;
uniform highp sampler2DShadow uShadowMap;
out vec4 outColor;

void main() {
    float gloss;
    vec3 base = albedo(gloss) * toLinear(vPaint);
    if (vGlossGlow.x >= 0.0) gloss = vGlossGlow.x;  // a painted model's own
    float shadow = 1.0;
    if (uShadowOn > 0.5) {
        vec3 sc = vShadow.xyz / vShadow.w;
        if (sc.x > 0.0 && sc.x < 1.0 && sc.y > 0.0 && sc.y < 1.0 && sc.z < 1.0) {
            shadow = mix(1.0, texture(uShadowMap, vec3(sc.xy, sc.z - 0.002)), 0.82);
        }
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 h = normalize(uSunDir + v);
    float specPow = mix(12.0, 120.0, gloss);
    float k = 1.0 - max(dot(n, v), 0.0);
    float k2 = k * k;
    float fres = 0.04 + 0.96 * k2 * k2 * k;
    vec3 specular = uSunColor * exp2(specPow * log2(max(dot(n, h), 1e-4))) * (0.15 + gloss) * shadow * ndl;
    vec3 rim = uSkyAmbient * fres * gloss * 0.6;
    vec3 c = base * (ambient + uSunColor * ndl * shadow) + specular + rim;
    c += toLinear(vEmissive.rgb) * vEmissive.a + base * vGlossGlow.y;
#if LAMPS > 0
    c += base * lampLight(vWorld, n);
#endif
    outColor = vec4(finish(c, vWorld), vColor.a);
}
)";

// The light program for software rasterisers: lit by the vertex, with as few values passed to
// the pixels as the surface needs (each one costs a software rasteriser at every pixel). Plain
// surfaces get their finished colour from the vertices; patterned ones light their pattern.
const char* const kLiteSceneVertex = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
out vec2 vUv;
// A plain surface gets its finished colour; a patterned one the factor that turns its
// pattern's colour into the finished one (lit, hazed, in gamma): exact for the brighter of its
// two colours, near it for the shades between.
out vec3 vShade;
out vec3 vMul;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vParams;
flat out vec2 vSize;
// The grass's and the dirt track's mean colour (its pattern number in iParams.x): one program
// draws both. Unused by the other patterns' pixels, it is left out of their programs.
flat out vec3 vMean;
#if PATTERN == 9
out float vGrain;  // the ground's grain
#endif
#if LAMPS > 0
// The lamps light each pixel: the normal, and what their light is multiplied by there (the
// linear colour of a plain surface or the ground, 1 for a pattern's), hazed.
out vec3 vLampNormal;
out vec3 vLampAlbedo;
#endif
void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    vec4 world = model * vec4(aPos, 1.0);
    vMean = iParams.x > 2.5 ? mix(iColor.rgb * 0.975, iColor2.rgb, 0.03)
                            : mix(iColor.rgb * 0.96, iColor2.rgb, 0.04);
    vec3 n = normalize(mat3(iN0, iN1, iN2) * aNormal);
    vec3 v = normalize(uCameraPos - world.xyz);
    float ndl = max(dot(n, uSunDir), 0.0);
    float gloss = aPaint.a < 0.0 ? iParams.z : aPaint.a;
    vec3 color = iColor.rgb * aPaint.rgb;
    vec3 h = normalize(uSunDir + v);
    float k = 1.0 - max(dot(n, v), 0.0);
    float k2 = k * k;
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * ndl;
    vec3 add = uSunColor * pow(max(dot(n, h), 1e-4), mix(12.0, 120.0, gloss)) * (0.15 + gloss) * ndl +
               uSkyAmbient * (0.04 + 0.96 * k2 * k2 * k) * gloss * 0.6 +
               toLinear(iEmissive.rgb) * iEmissive.a + toLinear(color) * aGlowPart.x;
    vWorld = world.xyz;
    vUv = aUv;
    vShade = finish(toLinear(color) * light + add, world.xyz);
    vec3 ref = max(max(iColor.rgb, iColor2.rgb), vec3(0.05));
    vMul = finish(toLinear(ref) * light + add, world.xyz) / ref;
    vColor = iColor;
    vColor2 = iColor2;
#if LAMPS > 0
    vLampNormal = n;
#if PATTERN == 0 || PATTERN == 9
    vLampAlbedo = toLinear(color) * unhazed(world.xyz);
#else
    vLampAlbedo = vec3(unhazed(world.xyz));
#endif
#endif
#if PATTERN == 9
    // The worked-out grain, as strong as the materials' detail, fading out from 10 to 35 m.
    vGrain = dot(iColor2, vec4(0.7, 0.8, 0.6, 1.0)) *
             (1.0 - smoothstep(10.0, 35.0, length(uCameraPos - world.xyz)));
#endif
    vParams = iParams;
    vSize = vec2(length(iM0.xyz), length(iM2.xyz));
    gl_Position = inPart(uViewProj * world);
}
)";

// vShade and vMul arrive in gamma, so lamp light is added to their squares before the root: a
// shade of 0.6 with 0.28 of lamp light gives sqrt(0.36 + 0.28) = 0.8. For a pattern the same sum
// is taken on the factor, because a * sqrt(m * m + l) equals sqrt(a * a * m * m + a * a * l). That
// is why vLampAlbedo holds just the haze there and not a colour. It also depends on albedo
// answering in gamma, which it does when LITE is defined. The ground's detail multiplies last, so
// it shows in lamp light too.
const char* const kLiteSceneFragment = R"(
in vec3 vShade;
in vec3 vMul;
#if LAMPS > 0
in vec3 vLampNormal;
in vec3 vLampAlbedo;
#endif
out vec4 outColor;
void main() {
#if LAMPS > 0
    // The lamps' light added to the finished colour in linear terms (past the soft shoulder: a
    // lamp's pool is never that bright).
    vec3 lamps = vLampAlbedo * lampLight(vWorld, normalize(vLampNormal));
#if PATTERN == 0
    outColor = vec4(sqrt(vShade * vShade + lamps), vColor.a);
#elif PATTERN == 9
    float detail = groundDetail(vWorld.xz / max(vParams.y, 0.01));
    outColor = vec4(sqrt(vShade * vShade + lamps) * detail, vColor.a);
#else
    float gloss;
    outColor = vec4(albedo(gloss) * sqrt(vMul * vMul + lamps), vColor.a);
#endif
#elif PATTERN == 0
    outColor = vec4(vShade, vColor.a);
#elif PATTERN == 9
    // The ground: its finished colour from the vertices, the detail on it.
    outColor = vec4(vShade * groundDetail(vWorld.xz / max(vParams.y, 0.01)), vColor.a);
#else
    float gloss;
    outColor = vec4(albedo(gloss) * vMul, vColor.a);
#endif
}
)";

// Shadows for software rasterisers: each caster's outline flattened along the sunlight onto the
// ground below it (worked out on the CPU), darkening what is drawn there once (the stencil keeps
// overlapping shadows from darkening twice).
const char* const kContactShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aStrength;
uniform mat4 uViewProj;
flat out float vStrength;
void main() {
    vStrength = aStrength;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The colour written is a factor for what is already on the screen, made for a blend that
// multiplies: strength 0 gives white, which changes nothing, and strength 1 gives the full tint.
// With a tint of 0.5 and a strength of 0.5 the ground keeps 0.75 of its colour; a second layer
// over the same pixel would bring it to 0.56, which is what the stencil prevents. vStrength is
// flat, so a triangle takes the value of one of its vertices, and its three vertices should carry
// the same strength.
const char* const kContactShadowFragment = R"(
flat in float vStrength;
uniform vec3 uShadowTint;
out vec4 outColor;
void main() { outColor = vec4(mix(vec3(1.0), uShadowTint, vStrength), 1.0); }
)";

// The locations are those of kSceneInputs, so the scene's meshes and instance data serve this pass
// unchanged; that text cannot be put before this one, since both declare the same attributes. The
// part test must stay the same as inPart, or a model would cast the shadow of parts the instance
// does not draw: a vertex of part 2 in an instance drawing part 0 differs by 2 and collapses to
// zero. uLightViewProj ends in clip space, while kSceneFragment reads uShadowMatrix's result as 0
// to 1, so the two matrices must describe the same view from the light.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 13) in vec4 iParams;
layout(location = 15) in vec2 aGlowPart;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
    if (abs(aGlowPart.y - iParams.w) >= 0.5) gl_Position = vec4(0.0);
}
)";

// What counts in this pass is the depth that the rasteriser writes, which kSceneFragment later
// compares against through its sampler2DShadow. The colour is a constant and carries no
// information. Nothing is discarded here and no alpha is read, so a caster shadows with its whole
// outline, however see-through its colour is. Shapes that should cast no shadow have to be kept
// out of the draw itself. The program takes no inputs, which matches kShadowVertex, whose one
// output is the position.
const char* const kShadowFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// Three vertices and no vertex buffer make one triangle that covers the view: gl_VertexID 0, 1 and
// 2 give (-1, -1), (3, -1) and (-1, 3). One triangle leaves no diagonal seam across the screen.
// Subtracting the camera times h.w, instead of dividing by h.w first, gives the same direction at
// another length, and kSkyFragment normalises it. With z equal to w the sky lies at depth 1, so
// over a depth buffer cleared to 1 the depth test must let equal values pass, or nothing would
// show.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The view ray through the far plane, unnormalised: it varies linearly across the screen.
    vec4 h = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = h.xyz - uCameraPos * h.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The colours go out as they come in, without toLinear or finish, so the uniforms must already be
// in the picture's gamma. The square root makes the blue come in fast: at y = 0.25 the sky is
// halfway to the zenith colour. Adding 0.15 to the height keeps the cloud layer's division finite
// at the horizon. uCloudCover moves the noise threshold: 0 starts clouds at 0.62, 1 at 0.37, and
// they thin out below y = 0.2. The sun's disc is full within about 1.8 degrees and gone by 2.6,
// and the thickest cloud still lets 0.3 of its glow through.
const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGroundHaze;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uCloudColor;
uniform float uCloudCover;
uniform float uTime;
uniform sampler2D uNoise;
out vec4 outColor;
void main() {
    vec3 dir = normalize(vDir);
    float y = dir.y;
    float up = max(y, 0.0);
    vec3 c = mix(uHorizon, uZenith, sqrt(up));
    // Clouds on a far layer above, from the noise texture's layered channel.
    vec2 uv = dir.xz / (up + 0.15) * 0.4 + vec2(uTime * 0.004, uTime * 0.0015);
    float n = texture(uNoise, uv).b;
    float edge = 0.62 - uCloudCover * 0.25;
    float cover = smoothstep(edge, edge + 0.12, n) * smoothstep(0.0, 0.2, y);
    float sd = max(dot(dir, uSunDir), 0.0);
    c = mix(c, uCloudColor * (0.85 + 0.15 * sd), cover * 0.85);
    // The haze the distance fades into lies low over the horizon too, so that far ground meets
    // the sky in one colour.
    c = mix(c, uGroundHaze, 0.4 - 0.4 * smoothstep(0.0, 0.08, y));
    c = mix(c, uGroundHaze, smoothstep(0.0, -0.08, y));
    float s2 = sd * sd;
    float s4 = s2 * s2;
    float s8 = s4 * s4;
    float s32 = s8 * s8 * s8 * s8;
    float disc = smoothstep(0.9990, 0.9995, sd);
    c += uSunColor * (disc * 2.0 + s32 * 0.3 + s4 * s2 * 0.08) * (1.0 - cover * 0.7);
    outColor = vec4(c, 1.0);
}
)";

// The sky on its shell (a dome round the camera and a skirt on the floor's plane): the
// direction from the camera to the shell is the view ray, and the shell lies at the far plane.
const char* const kSkyShellVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uOffset;
out vec3 vDir;
void main() {
    vec3 world = aPos + uOffset;
    vDir = world - uCameraPos;
    gl_Position = (uViewProj * vec4(world, 1.0)).xyww;
}
)";

// The sky from its six faces, drawn once for the level: one lookup a pixel.
const char* const kSkyBoxFragment = R"(
in vec3 vDir;
uniform samplerCube uSkyBox;
out vec4 outColor;
void main() { outColor = vec4(texture(uSkyBox, vDir).rgb, 1.0); }
)";

// The quad is built along uRight and uUp, so it faces the camera and iPosSize.w is its side,
// provided the corners run from -0.5 to 0.5, as kParticleFragment's doubling expects. The angle is
// in degrees: at 90 the corner (0.5, 0.5) turns to (-0.5, 0.5). Confetti is squashed before it is
// turned, so that it narrows along its own axis: where flip is 0 its width is 0.35 and its shade
// 0.7. vCorner hands on the corner as it was, so the shape drawn inside the quad follows the
// squash and the spin. Looks are tested half a unit either side, being floats.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec2 iAngleLook;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
flat out float vLook;
out float vShade;
void main() {
    float a = radians(iAngleLook.x);
    float look = iAngleLook.y;
    vec2 c = aCorner;
    vShade = 1.0;
    if (look > 0.5 && look < 1.5) {  // confetti: a flake that flips as it spins
        float flip = cos(a * 1.7);
        c.x *= 0.35 + 0.65 * abs(flip);
        c.y *= 0.6;
        vShade = 0.7 + 0.3 * flip;
    }
    vec2 r = vec2(c.x * cos(a) - c.y * sin(a), c.x * sin(a) + c.y * cos(a));
    if (look > 1.5 && look < 2.5) r = c;  // smoke does not spin
    vec3 p = iPosSize.xyz + (uRight * r.x + uUp * r.y) * iPosSize.w;
    vCorner = aCorner;
    vColor = iColor;
    vLook = look;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
flat in float vLook;
in float vShade;
out vec4 outColor;
void main() {
    vec2 p = vCorner * 2.0;  // -1 .. 1
    float r = length(p);
    int look = int(vLook + 0.5);
    vec3 rgb = vColor.rgb;
    float a = vColor.a;
    float glow = 0.0;  // share added rather than blended over
    if (look == 0) {  // spark
        float core = exp(-r * r * 7.0);
        a *= core;
        glow = 0.7;
        rgb = mix(rgb, vec3(1.0), exp(-r * r * 30.0) * 0.6);
    } else if (look == 1) {  // confetti
        rgb *= vShade;
    } else if (look == 2) {  // smoke
        a *= smoothstep(1.0, 0.2, r) * 0.6;
    } else if (look == 3) {  // debris chip
        float e = max(abs(p.x), abs(p.y));
        rgb *= 0.75 + 0.25 * step(0.6, 1.0 - e);
    } else {  // star: five points
        float ang = atan(p.y, p.x) - 1.5707963;
        float edge = mix(0.42, 0.95, pow(0.5 + 0.5 * cos(ang * 5.0), 2.0));
        a *= smoothstep(edge, edge - 0.12, r);
        glow = 0.4;
    }
    if (a < 0.003) discard;
    outColor = vec4(rgb * a, a * (1.0 - glow));
}
)";

// Positions are in pixels with the origin at the bottom left and y upwards: on an 800 by 600
// screen (400, 150) becomes (0, -0.5). vPix keeps the pixel position for the clip test, so aClip
// must be in the same units, its lower corner in xy and its upper in zw. aHalf, aParams and aClip
// are flat and have to be equal at a shape's vertices. aLocal is measured from the shape's centre,
// and the quad must reach past aHalf where a soft shadow is wanted, since pixels outside the quad
// are never shaded. Depth is the same throughout, so draw order decides what lies on top.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec4 aParams;
layout(location = 6) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vPix;
flat out vec2 vHalf;
flat out vec4 vParams;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vParams = aParams;
    vClip = aClip;
    vPix = aPos;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Results are premultiplied, which over relies on. roundBox is negative inside, so a rounded edge
// fades from full at d = -0.375 to nothing at 0.375, and the panel's rim peaks 2 pixels in. The
// shadow is the same box, 4 pixels lower and fading until 8 outside. radialMask answers early for
// a full amount and hides one of 0, which would otherwise leave a sliver. A ring's w of 5 means
// origin 2 and clockwise 1; with an amount of 0.25 that fills from the top round to the right.
// Glyph edges lie at distance 0.5, softened by fwidth to suit the text's size on screen.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vPix;
flat in vec2 vHalf;
flat in vec4 vParams;
flat in vec4 vClip;
uniform sampler2D uIcons;
uniform sampler2D uGlyphs;
out vec4 outColor;

// UI_PROGRAM picks the drawing modes this program knows (a software rasteriser runs every
// branch, so each program carries only its own): 0 plain rectangles (0), 1 discs and rings (5),
// 2 pictures (2, radial 4), 3 text (3), 4 rounded rectangles (1), 5 the backdrop (6).

float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Whether the point lies in the filled share, going round from the fill origin (0 bottom,
// 1 right, 2 top, 3 left), clockwise or not.
float radialMask(vec2 p, float amount, float origin, float clockwise) {
    if (amount >= 0.9999) return 1.0;
    float start = -1.5707963 + origin * 1.5707963;
    float ang = atan(p.y, p.x) - start;
    if (clockwise > 0.5) ang = -ang;
    ang = mod(ang, 6.2831853);
    return step(ang, amount * 6.2831853) * step(0.0001, amount);
}
vec4 over(vec4 top, vec4 below) { return top + below * (1.0 - top.a); }

void main() {
    if (vPix.x < vClip.x || vPix.y < vClip.y || vPix.x > vClip.z || vPix.y > vClip.w) discard;
    vec4 c = vColor;
    vec4 result;
#if UI_PROGRAM == 4
    // A rounded rectangle with a soft shadow; style in z.
    float radius = vParams.y;
    float style = vParams.z;
    float d = roundBox(vLocal, vHalf, radius);
    float shape = clamp(0.5 - d / 0.75, 0.0, 1.0);
    vec3 rgb = c.rgb;
    float t = clamp(vLocal.y / max(vHalf.y, 1.0), -1.0, 1.0);  // -1 bottom, 1 top
    float button = step(0.5, style) * step(style, 1.5);
    float panel = step(1.5, style);
    // Buttons: lit top, a darker lip at the bottom, a faint gloss; panels: a gentle
    // gradient and a lighter rim.
    float lip = smoothstep(-vHalf.y * 0.76, -vHalf.y * 0.82, vLocal.y);
    float gloss = smoothstep(vHalf.y * 0.2, vHalf.y * 0.9, vLocal.y) *
                  (1.0 - smoothstep(vHalf.y * 0.85, vHalf.y, vLocal.y));
    float rim = clamp(0.5 - abs(d + 2.0) / 1.5, 0.0, 1.0);
    rgb *= 1.0 + (0.10 * button + 0.05 * panel) * t;
    rgb = mix(rgb, rgb * 0.72, lip * button);
    rgb = mix(rgb, vec3(1.0), gloss * 0.12 * button + rim * 0.25 * panel);
    vec4 body = vec4(rgb * c.a * shape, c.a * shape);
    float ds = roundBox(vLocal + vec2(0.0, 4.0), vHalf, radius);
    float sh = (1.0 - smoothstep(-4.0, 8.0, ds)) * vParams.w * c.a;
    result = over(body, vec4(0.0, 0.0, 0.0, sh));
#elif UI_PROGRAM == 5
    // The backdrop: a deep gradient, soft light and diagonal bands.
    vec2 uv = vLocal / max(vHalf, vec2(1.0));
    vec3 rgb = mix(vec3(0.10, 0.36, 0.78), vec3(0.36, 0.72, 1.0), uv.y * 0.5 + 0.5);
    rgb *= 1.0 + 0.05 * step(0.5, fract((vLocal.x + vLocal.y) / 90.0));
    vec2 g = uv * vec2(0.8, 1.2);
    rgb = mix(rgb, vec3(0.75, 0.9, 1.0), exp2(-dot(g, g) * 2.16) * 0.35);
    rgb *= 1.0 - 0.25 * smoothstep(0.6, 1.5, length(uv));
    result = vec4(rgb * c.rgb, 1.0) * c.a;
#elif UI_PROGRAM == 0
    result = vec4(c.rgb * c.a, c.a);
#elif UI_PROGRAM == 1
    // A disc, or a ring of thickness y, filled radially by z (origin * 2 + clockwise in w).
    float r = length(vLocal);
    float outer = min(vHalf.x, vHalf.y);
    float thick = vParams.y > 0.0 ? vParams.y : outer;
    float d = max(r - outer, (outer - thick) - r);
    float code = vParams.w;
    float a = clamp(0.5 - d, 0.0, 1.0) * radialMask(vLocal, vParams.z, floor(code / 2.0), mod(code, 2.0));
    result = vec4(c.rgb, 1.0) * a * c.a;
#elif UI_PROGRAM == 2
    // A picture from the atlas (premultiplied), radially filled when x is 4.
    vec4 t = texture(uIcons, vUv);
    float m = vParams.x > 3.5 ? radialMask(vLocal, vParams.y, vParams.z, vParams.w) : 1.0;
    result = vec4(t.rgb * c.rgb, t.a) * c.a * m;
#else
    // Text: signed distance glyphs, bolder by y, with a soft shadow of strength z at offset w.
    float dist = texture(uGlyphs, vUv).r;
    float w = max(fwidth(dist), 0.001) * 0.75;
    float weight = 0.5 - vParams.y;
    vec4 text = vec4(c.rgb, 1.0) * smoothstep(weight - w, weight + w, dist) * c.a;
    float sd = texture(uGlyphs, vUv - vec2(vParams.w, vParams.w)).r;
    float sa = smoothstep(weight - 0.12, weight + 0.05, sd) * vParams.z * c.a;
    result = over(text, vec4(0.0, 0.0, 0.0, sa));
#endif
    if (result.a <= 0.0005) discard;
    outColor = result;
}
)";

}  // namespace engine::shaders
