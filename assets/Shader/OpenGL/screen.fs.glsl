#version 330 core
in vec2 TexCoords;

out vec4 FragColor;

uniform sampler2D screenTexture;

// Built with SCALED_PICTURE for a picture smaller than the window.
void main()
{
    // Linear colour; the window's framebuffer applies gamma when sRGB is on.
#ifdef SCALED_PICTURE
    // Drawn at a fraction of the window's size: filtered up.
    FragColor = vec4(texture(screenTexture, TexCoords).rgb, 1.0);
#else
    // The quad covers the picture texel for texel (the viewport is the picture's
    // size), so the texel under the fragment is read directly: what filtering at
    // the texel centre would give, at a quarter of the reads.
    FragColor = vec4(texelFetch(screenTexture, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
#endif
}
