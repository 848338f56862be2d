#version 330 core
// Marks shots left on walls: quads in world space, each corner with its place
// in the mark, the mark's opacity and a turn of its rim.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aMark;

uniform mat4 view;
uniform mat4 projection;

out vec4 Mark;

void main()
{
    Mark = aMark;
    gl_Position = projection * view * vec4(aPos, 1.0);
}
