#version 330 core
// Marks shots left on walls: quads in world space, each corner with its place
// in the mark (turned, so no two marks look alike) and the mark's opacity.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aMark;

uniform mat4 view;
uniform mat4 projection;

out vec3 Mark;

void main()
{
    Mark = aMark;
    gl_Position = projection * view * vec4(aPos, 1.0);
}
