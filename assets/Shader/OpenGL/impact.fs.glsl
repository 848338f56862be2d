#version 330 core
in vec4 Mark;

out vec4 FragColor;

// Soot: nearly black whatever the light, so a mark reads on lit and dark walls.
// The scene's values are linear; the window encodes them to sRGB, which lifts
// anything much above this to a visible grey.
const vec3 soot = vec3(0.003, 0.0027, 0.0024);

void main()
{
    float r = length(Mark.xy);
    float angle = atan(Mark.y, Mark.x) + Mark.w;
    // A ragged rim: a few short spokes around a dark core.
    float rim = 0.72 + 0.14 * sin(5.0 * angle) + 0.08 * sin(11.0 * angle + 1.7);
    float core = 1.0 - smoothstep(0.4, 0.55, r);
    float splat = 1.0 - smoothstep(rim - 0.2, rim, r);
    float alpha = max(0.95 * core, 0.75 * splat) * Mark.z;
    if (alpha <= 0.0) {
        discard;
    }
    FragColor = vec4(soot, alpha);
}
