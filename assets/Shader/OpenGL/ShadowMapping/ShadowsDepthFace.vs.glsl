#version 330 core
// One cube face at a time, without the geometry stage: for a region of a face
// that changed, where sending thousands of model triangles through the six-face
// geometry stage would cost far more than the region's pixels. Computes the
// same positions as the layered program, so both write the same depths.
layout(location = 0) in vec3 aPos;

uniform mat4 model;
uniform mat4 shadowMatrix; // the face's projection * view

out vec4 FragPos; // world space, for the distance the fragment stage writes

void main()
{
    FragPos = model * vec4(aPos, 1.0);
    gl_Position = shadowMatrix * FragPos;
}
