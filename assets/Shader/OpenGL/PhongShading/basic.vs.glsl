#version 330 core
// Shared by the room program and the imported-model program: everything the
// fragment stage needs is handed over in world space.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;
layout(location = 3) in vec3 aTangent;
layout(location = 4) in vec3 aBitangent;

out VS_OUT {
    vec3 FragPos;
    vec3 Normal;
    vec2 TexCoords;
    // Zero length when the mesh carries no tangent frame (no normal map).
    vec3 Tangent;
    vec3 Bitangent;
} vs_out;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

void main()
{
    vec4 worldPosition = model * vec4(aPos, 1.0);
    // Models are scaled non-uniformly at most by their placement scale; the
    // inverse transpose keeps normals perpendicular to the surface anyway.
    mat3 normalMatrix = transpose(inverse(mat3(model)));
    vs_out.FragPos = worldPosition.xyz;
    vs_out.Normal = normalMatrix * aNormal;
    vs_out.TexCoords = aTexCoords;
    vs_out.Tangent = mat3(model) * aTangent;
    vs_out.Bitangent = mat3(model) * aBitangent;
    gl_Position = projection * view * worldPosition;
}
