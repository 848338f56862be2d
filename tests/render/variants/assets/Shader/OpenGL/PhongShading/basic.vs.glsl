#version 330 core
// A stand-in for the room program's vertex stage: it hands nothing on to the
// fragment stage.
layout(location = 0) in vec3 aPos;

void main()
{
    gl_Position = vec4(aPos, 1.0);
}
