#version 330 core
in vec2 TexCoords;
in vec4 Colour;

out vec4 FragColor;

// Glyph coverage in the red channel; plates read a fully covered texel.
uniform sampler2D glyphAtlas;

void main()
{
    FragColor = vec4(Colour.rgb, Colour.a * texture(glyphAtlas, TexCoords).r);
}
