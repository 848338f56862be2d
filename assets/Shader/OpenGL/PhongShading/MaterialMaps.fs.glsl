#version 330 core
// Imported models (targets): the room's lights, fill, shadow, exposure and
// filmic curve as on the room's surfaces, with the model's own diffuse,
// specular and normal maps. The specular map's alpha marks hi-vis paint, which
// glows by itself (hiVisGlow) so a target reads in any light.
//
// A model whose meshes carry specular or normal maps binds its samplers as
// "material.texture_*"; one with diffuse maps only binds "texture_diffuse1".
// The renderer tells which with the bool "useMaterialMaps" (the model's
// hasMaterialMaps); left unset, the plain "texture_diffuse1" is read.

// What both lighting programs share: the lights, shadow and tone curve.
#include "Lighting.glsl"

struct Material {
    sampler2D texture_diffuse1;
    sampler2D texture_specular1;
    sampler2D texture_normal1;
    float shininess;
};

uniform Material material;
uniform bool useMaterialMaps;
// Light the hi-vis paint gives off, as a share of its own colour; 0: none.
uniform float hiVisGlow;

// Specular strength of models that bring no specular map.
const vec3 plainSpecular = vec3(0.2);

// One light's diffuse and specular light, and its share of the fill (fillShare
// of its ambient).
vec3 PointLightContribution(PointLight light, float falloff, vec3 normal, vec3 viewDirection, vec3 albedo,
                            vec3 specularColour, float shadow, float fillShare)
{
    vec3 toLight = light.position - fs_in.FragPos;
    float distanceToLight = length(toLight);
    vec3 lightDirection = toLight / max(distanceToLight, 1e-4);
    float facing = dot(normal, lightDirection);
    float diffuseAmount = WrappedDiffuse(facing);
    vec3 reflected = reflect(-lightDirection, normal);
    float specularAmount = pow(max(dot(viewDirection, reflected), 0.0), max(material.shininess, 1.0));

    vec3 diffuse = light.diffuse * diffuseAmount * albedo;
    vec3 specular = light.diffuse * specularAmount * specularColour;
    vec3 fill = light.ambient * albedo * (fillShare * FillFacing(facing));
    return fill + Attenuation(light, distanceToLight, falloff) * (1.0 - shadow) * (diffuse + specular);
}

void main()
{
    vec3 geometricNormal = normalize(fs_in.Normal);
    if (SHADOWS == 3) {
        FragColor = vec4(ShadowDepthView(geometricNormal), 1.0);
        return;
    }

    vec3 albedo;
    vec3 specularColour;
    float paint = 0.0;
    if (useDrawColor) {
        albedo = drawColor;
        specularColour = plainSpecular;
    } else if (useMaterialMaps) {
        albedo = SrgbToLinear(texture(material.texture_diffuse1, fs_in.TexCoords).rgb);
        vec4 specularMap = texture(material.texture_specular1, fs_in.TexCoords);
        specularColour = specularMap.rgb;
        paint = specularMap.a;
    } else {
        albedo = SrgbToLinear(texture(texture_diffuse1, fs_in.TexCoords).rgb);
        specularColour = plainSpecular;
    }
    vec3 normal = SurfaceNormal(geometricNormal, useMaterialMaps, material.texture_normal1);
    vec3 viewDirection = normalize(viewPos - fs_in.FragPos);

    int lightCount = LIGHT_COUNT;
    float fillShare = fillStrength / float(max(lightCount, 1));
    vec3 colour = hiVisGlow * paint * albedo;
    for (int i = 0; i < lightCount; ++i) {
        // The geometric normal decides the shadow: a normal map must not move it.
        float shadow = (i == 0 && SHADOWS != 0) ? ShadowOfFirstLight(geometricNormal) : 0.0;
        colour += PointLightContribution(pointLights[i], lightFalloff[i], normal, viewDirection, albedo, specularColour,
                                         shadow, fillShare);
    }
    FragColor = vec4(ToneMap(exposure * colour * addedColor), 1.0);
}
