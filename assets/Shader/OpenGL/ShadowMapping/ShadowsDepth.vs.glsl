#version 330 core
// World space only: the geometry stage applies one face matrix per cube face.
layout(location = 0) in vec3 aPos;

uniform mat4 model;

void main()
{
    gl_Position = model * vec4(aPos, 1.0);
}
