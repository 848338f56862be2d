#version 330 core
in vec3 Mark;

out vec4 FragColor;

// Soot: nearly black whatever the light, so a mark reads on lit and dark walls.
// The scene's values are linear; the window encodes them to sRGB, which lifts
// anything much above this to a visible grey.
const vec3 soot = vec3(0.003, 0.0027, 0.0024);

void main()
{
    // Mark.xy: the place in the mark, turned by the mark's own turn; Mark.z: opacity.
    float r2 = dot(Mark.xy, Mark.xy);
    if (r2 >= 1.0) {
        discard;
    }
    float r = sqrt(r2);
    // A ragged rim of five short spokes: cos(5 angle) from the cosine of the
    // angle, as a polynomial, since angles cost dearly per pixel in software.
    float c = Mark.x / max(r, 1e-4);
    float spokes = c * (5.0 + c * c * (-20.0 + 16.0 * c * c));
    float rim = 0.76 + 0.11 * spokes;
    float core = 1.0 - smoothstep(0.4, 0.55, r);
    float splat = 1.0 - smoothstep(rim - 0.2, rim, r);
    FragColor = vec4(soot, max(0.95 * core, 0.75 * splat) * Mark.z);
}
