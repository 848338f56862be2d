#version 330 core
in vec2 TexCoords;

out vec4 FragColor;

uniform sampler2D screenTexture;

// Built with SCALED_PICTURE for a picture smaller than the window, which the
// texture's filter blends up; at the window's size the filter is the nearest
// texel, and the quad's coordinates fall on texel centres. Either way the
// texture is read through texture(), never texelFetch: the driver's texelFetch
// decodes an sRGB texture even where its decoding is switched off.
void main()
{
    // Linear colour, or the picture's sRGB values as they are when the picture
    // is kept encoded (the window then does not encode them again).
    FragColor = vec4(texture(screenTexture, TexCoords).rgb, 1.0);
}
