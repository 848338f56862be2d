// The lighting the room surfaces (basic.fs.glsl) and the imported models
// (MaterialMaps.fs.glsl) share, included by both after their #version line:
// the room's point lights with their falloff, the fill, the first light's
// omnidirectional shadow, and the exposure and filmic curve before the window's
// framebuffer encodes the picture to sRGB.

// A room gets its own light or borrows those of the rooms it links to; no room
// of a generated floor reaches this many.
#define MAX_POINT_LIGHTS 8

// The renderer builds variants of this program with some switches fixed by a
// define: FIXED_SHADOWS (0-3), FIXED_NORMAL_MAPPING (0 or 1), FIXED_LIGHT_COUNT
// (0-8). The software rasterizer runs both sides of every branch, so the code a
// switch turns off only stops costing when it is left out of the program. It
// also reads a light picked by a loop counter lane by lane, which costs more
// than the light's whole lighting; with a fixed count the loop unrolls into
// fixed entries, and the first light's shadow, asked for under "i == 0", is
// computed once. Without the defines the uniforms decide, and both ways compute
// the same colours.
#ifdef FIXED_SHADOWS
#define SHADOWS FIXED_SHADOWS
#else
#define SHADOWS shadows
#endif
#ifdef FIXED_NORMAL_MAPPING
#define NORMAL_MAPPING FIXED_NORMAL_MAPPING
#else
#define NORMAL_MAPPING useNormalMapping
#endif
#ifdef FIXED_LIGHT_COUNT
#define LIGHT_COUNT FIXED_LIGHT_COUNT
#else
#define LIGHT_COUNT min(NR_POINTLIGHTS_SET, MAX_POINT_LIGHTS)
#endif
struct PointLight {
    vec3 position;
    vec3 ambient;
    vec3 diffuse;
    float constant;
    float linear;
    float quadratic;
};

in VS_OUT {
    vec3 FragPos;
    vec3 Normal;
    vec2 TexCoords;
    vec3 Tangent;
    vec3 Bitangent;
} fs_in;

out vec4 FragColor;

uniform PointLight pointLights[MAX_POINT_LIGHTS];
uniform int NR_POINTLIGHTS_SET;
uniform vec3 viewPos;
uniform float exposure; // the player's brightness, rnd_exposure
// Per light, what a world unit counts for in its falloff in the room being
// drawn: the light fades over the way it has to reach across the room, not
// over world units (the renderer's LightFalloff says how). 0: no falloff.
uniform float lightFalloff[MAX_POINT_LIGHTS];

uniform bool useDrawColor; // set per mesh for meshes without textures
uniform vec3 drawColor;
uniform vec3 addedColor;   // tints the whole result: (0, 1, 0) once a target is hit
uniform sampler2D texture_diffuse1;
uniform int useNormalMapping;

// Shadows: 0 none, 1 one hard lookup, 2 soft (one filtered comparison), 3 shadow-depth view.
uniform int shadows;
uniform samplerCube depthMap; // distance to lightPos[0] / far_plane
// The same map read as a filtered comparison (soft shadows): the renderer binds
// it with a comparing, linear sampler to a unit of its own.
uniform samplerCubeShadow depthMapFiltered;
uniform float far_plane;
uniform vec3 lightPos[MAX_POINT_LIGHTS];

// Half a texel of a 1024-wide cube face, in radians at the face centre: how far
// a fragment's direction can be from the texel whose depth it reads.
const float halfTexelAngle = 1.0 / 1024.0;
// The soft lookup compares with texels up to one texel away from its direction,
// where a surface seen at an angle lies this many times the single lookup's
// bias farther or nearer.
const float filteredBiasScale = 2.0;
// Distance range of the shadow-depth view, in world units (about a room).
const float depthViewRange = 25.0;

// Light passed around by the walls, from each light's ambient, shared among
// the room's lights: no falloff and no shadow, so no surface of a room goes
// black, not even in a room lit only through its door. Surfaces turned away
// from a light take fillAway of its share; the rest comes with facing it, so
// corners still read where the direct light is faint.
const float fillStrength = 0.3;
const float fillAway = 0.3;
// The light wraps this far past a surface's edge-on angle, as a light with a
// body would: a floor lit at a grazing angle still takes a fair share, so the
// shadows on it read, and the turn from light to dark is soft.
const float diffuseWrap = 0.3;
// The surface's normal: the geometric one, or the normal map's (tangent space)
// where mapping is on and the mesh has tangents.
vec3 SurfaceNormal(vec3 geometric, bool mapped, sampler2D normalMap)
{
    if (NORMAL_MAPPING == 0 || !mapped || dot(fs_in.Tangent, fs_in.Tangent) < 1e-8 ||
        dot(fs_in.Bitangent, fs_in.Bitangent) < 1e-8) {
        return geometric;
    }
    vec3 tangent = normalize(fs_in.Tangent - dot(fs_in.Tangent, geometric) * geometric);
    vec3 bitangent = normalize(fs_in.Bitangent);
    vec3 normalFromMap = texture(normalMap, fs_in.TexCoords).rgb * 2.0 - 1.0;
    return normalize(mat3(tangent, bitangent, geometric) * normalFromMap);
}

// The share of a light a surface takes by how it faces it (facing: the cosine
// of the angle between its normal and the light), wrapped past edge-on.
float WrappedDiffuse(float facing)
{
    return max((facing + diffuseWrap) * (1.0 / (1.0 + diffuseWrap)), 0.0);
}

// The share of a light's fill by facing: fillAway turned away from it, all of
// it facing it.
float FillFacing(float facing)
{
    return mix(fillAway, 1.0, 0.5 + 0.5 * facing);
}

// Distance the stored depth may lag behind the receiver: the depth changes by
// about distance * angle * tan(incidence) across the texel a lookup lands on.
float DepthBias(float distanceToLight, float cosIncidence)
{
    float c = clamp(cosIncidence, 0.05, 1.0);
    float tanIncidence = sqrt(1.0 - c * c) / c;
    return distanceToLight * halfTexelAngle * 1.5 * tanIncidence + 0.01;
}

// 1 where the first light's view of the fragment is blocked, 0 where it is not.
float HardShadow(vec3 fromLight, float distanceToLight, float bias)
{
    float closest = texture(depthMap, fromLight).r * far_plane;
    return distanceToLight - bias > closest ? 1.0 : 0.0;
}

// One filtered comparison: the sampler compares the receiver's distance with
// the four texels around its direction and blends the answers by where the
// direction falls between them, an edge about two texels wide. On the software
// rasterizer it costs about half of the four nearest taps it replaced, and
// gives their picture but for a texel's width along shadow edges and in inside
// corners.
float SoftShadow(vec3 fromLight, float distanceToLight, float bias)
{
    float reference = (distanceToLight - filteredBiasScale * bias) / far_plane;
    return 1.0 - texture(depthMapFiltered, vec4(fromLight, reference));
}

float ShadowOfFirstLight(vec3 normal)
{
    vec3 fromLight = fs_in.FragPos - lightPos[0];
    float distanceToLight = max(length(fromLight), 1e-4);
    float cosIncidence = dot(normal, -fromLight / distanceToLight);
    if (cosIncidence <= 0.0) {
        return 0.0; // facing away: the light does not reach it anyway
    }
    float bias = DepthBias(distanceToLight, cosIncidence);
    if (SHADOWS == 1) {
        return HardShadow(fromLight, distanceToLight, bias);
    }
    return SoftShadow(fromLight, distanceToLight, bias);
}

vec3 ShadowDepthView(vec3 normal)
{
    if (LIGHT_COUNT < 1) {
        return vec3(0.0);
    }
    vec3 fromLight = fs_in.FragPos - lightPos[0];
    float distanceToLight = max(length(fromLight), 1e-4);
    float closest = texture(depthMap, fromLight).r; // as stored: distance / far_plane
    vec3 grey = vec3(clamp(closest * far_plane / depthViewRange, 0.0, 1.0));
    float bias = DepthBias(distanceToLight, abs(dot(normal, fromLight / distanceToLight)));
    // Red where the single lookup finds the fragment behind something.
    return distanceToLight - bias > closest * far_plane ? mix(grey, vec3(1.0, 0.0, 0.0), 0.5) : grey;
}

// The light's falloff at this distance, scaled to the room (see lightFalloff).
float Attenuation(PointLight light, float distanceToLight, float falloff)
{
    float d = distanceToLight * falloff;
    return 1.0 / (light.constant + light.linear * d + light.quadratic * d * d);
}
// Colour maps hold sRGB colours (as painted) but are read as they are stored:
// squaring is close to their decoding, at a fraction of its cost.
vec3 SrgbToLinear(vec3 colour)
{
    return colour * colour;
}

// A filmic curve (a fit of the ACES reference curve): a short toe keeps dark
// corners dark, the shoulder rolls highlights off instead of clipping them.
vec3 ToneMap(vec3 colour)
{
    // Never below 0; the little above 1 it reaches is clamped by the picture's 8 bits.
    return (colour * (2.51 * colour + 0.03)) / (colour * (2.43 * colour + 0.59) + 0.14);
}
