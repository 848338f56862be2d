#version 330 core
layout(location = 0) in vec3 aPos;

out vec3 TexCoords;

uniform mat4 view; // rotation only
uniform mat4 projection;

void main()
{
    TexCoords = aPos;
    vec4 position = projection * view * vec4(aPos, 1.0);
    // z = w puts the sky at depth 1, behind everything, whatever the far plane.
    gl_Position = position.xyww;
}
