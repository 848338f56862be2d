#version 330 core
in vec2 TexCoords;

out vec4 FragColor;

uniform sampler2D screenTexture;

void main()
{
    // Linear colour; the window's framebuffer applies gamma when sRGB is on.
    FragColor = vec4(texture(screenTexture, TexCoords).rgb, 1.0);
}
