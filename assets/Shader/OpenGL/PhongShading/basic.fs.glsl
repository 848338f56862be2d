#version 330 core
// Room surfaces: Phong lighting from the room's point lights, optional normal
// mapping and the room's omnidirectional shadow, cast by its first light. The
// sum is scaled by the exposure and rolled through a filmic curve; the window's
// framebuffer encodes it to sRGB.

// What both lighting programs share: the lights, shadow and tone curve.
#include "Lighting.glsl"

struct Material {
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float shininess;
};

uniform Material smpMaterial;
uniform int useTexture; // 0: flat drawColor
uniform sampler2D texture_normal1;

// One light's diffuse and specular light, and its share of the fill (fillShare
// of its ambient).
vec3 PointLightContribution(PointLight light, float falloff, vec3 normal, vec3 viewDirection, vec3 albedo, float shadow,
                            float fillShare)
{
    vec3 toLight = light.position - fs_in.FragPos;
    float distanceToLight = length(toLight);
    vec3 lightDirection = toLight / max(distanceToLight, 1e-4);
    float facing = dot(normal, lightDirection);
    float diffuseAmount = WrappedDiffuse(facing);
    vec3 reflected = reflect(-lightDirection, normal);
    // Schlick's stand-in for pow(cosine, shininess): a room's walls never shine
    // (their specular colour is black), so the costly power buys nothing here.
    float cosine = max(dot(viewDirection, reflected), 0.0);
    float shininess = max(smpMaterial.shininess, 1.0);
    float specularAmount = cosine / (shininess - shininess * cosine + cosine);

    vec3 diffuse = light.diffuse * diffuseAmount * smpMaterial.diffuse * albedo;
    vec3 specular = light.diffuse * specularAmount * smpMaterial.specular;
    vec3 fill = light.ambient * smpMaterial.ambient * albedo * fillShare * FillFacing(facing);
    return fill + Attenuation(light, distanceToLight, falloff) * (1.0 - shadow) * (diffuse + specular);
}

void main()
{
    vec3 geometricNormal = normalize(fs_in.Normal);
    if (SHADOWS == 3) {
        FragColor = vec4(ShadowDepthView(geometricNormal), 1.0);
        return;
    }

    vec3 albedo = (useDrawColor || useTexture == 0) ? drawColor
                                                    : SrgbToLinear(texture(texture_diffuse1, fs_in.TexCoords).rgb);
    vec3 normal = SurfaceNormal(geometricNormal, true, texture_normal1);
    vec3 viewDirection = normalize(viewPos - fs_in.FragPos);

    int lightCount = LIGHT_COUNT;
    float fillShare = fillStrength / float(max(lightCount, 1));
    vec3 colour = vec3(0.0);
    for (int i = 0; i < lightCount; ++i) {
        // The geometric normal decides the shadow: a normal map must not move it.
        float shadow = (i == 0 && SHADOWS != 0) ? ShadowOfFirstLight(geometricNormal) : 0.0;
        colour += PointLightContribution(pointLights[i], lightFalloff[i], normal, viewDirection, albedo, shadow,
                                         fillShare);
    }
    FragColor = vec4(ToneMap(exposure * colour * addedColor), 1.0);
}
