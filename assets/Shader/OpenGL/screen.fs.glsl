#version 330 core
in vec2 TexCoords;

out vec4 FragColor;

uniform sampler2D screenTexture;

void main()
{
    // The quad covers the picture texel for texel (the viewport is the picture's
    // size), so the texel under the fragment is read directly: what filtering at
    // the texel centre would give, at a quarter of the reads.
    // Linear colour; the window's framebuffer applies gamma when sRGB is on.
    FragColor = vec4(texelFetch(screenTexture, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
