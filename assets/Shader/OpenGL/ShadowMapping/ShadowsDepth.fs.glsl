#version 330 core
// The cube map stores the distance to the light divided by far_plane, linear in
// world units, so the lighting programs compare distances directly.
in vec4 FragPos;

uniform vec3 lightPos;
uniform float far_plane;

void main()
{
    gl_FragDepth = length(FragPos.xyz - lightPos) / far_plane;
}
