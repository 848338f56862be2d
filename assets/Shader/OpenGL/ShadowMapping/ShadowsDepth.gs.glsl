#version 330 core
// Sends every triangle to each of the six cube faces (layer i = face i) in one
// pass, skipping faces whose frustum the triangle lies wholly outside of.
layout(triangles) in;
layout(triangle_strip, max_vertices = 18) out;

uniform mat4 shadowMatrices[6];
// Bit i set: face i keeps what it holds (nothing in it changed). 0 draws every face.
uniform int skipFaces;

out vec4 FragPos; // world space, for the distance the fragment stage writes

bool OutsideFace(vec4 a, vec4 b, vec4 c)
{
    return (a.x > a.w && b.x > b.w && c.x > c.w) || (a.x < -a.w && b.x < -b.w && c.x < -c.w) ||
           (a.y > a.w && b.y > b.w && c.y > c.w) || (a.y < -a.w && b.y < -b.w && c.y < -c.w) ||
           (a.z > a.w && b.z > b.w && c.z > c.w) || (a.z < -a.w && b.z < -b.w && c.z < -c.w);
}

void main()
{
    for (int face = 0; face < 6; ++face) {
        if ((skipFaces & (1 << face)) != 0) {
            continue;
        }
        vec4 clip0 = shadowMatrices[face] * gl_in[0].gl_Position;
        vec4 clip1 = shadowMatrices[face] * gl_in[1].gl_Position;
        vec4 clip2 = shadowMatrices[face] * gl_in[2].gl_Position;
        if (OutsideFace(clip0, clip1, clip2)) {
            continue;
        }
        gl_Layer = face;
        FragPos = gl_in[0].gl_Position;
        gl_Position = clip0;
        EmitVertex();
        gl_Layer = face;
        FragPos = gl_in[1].gl_Position;
        gl_Position = clip1;
        EmitVertex();
        gl_Layer = face;
        FragPos = gl_in[2].gl_Position;
        gl_Position = clip2;
        EmitVertex();
        EndPrimitive();
    }
}
