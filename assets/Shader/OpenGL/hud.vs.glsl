#version 330 core
// Text and plates of the HUD, positioned in window pixels (y down).
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aTexCoords;
layout(location = 2) in vec4 aColour;

uniform vec2 screenSize;

out vec2 TexCoords;
out vec4 Colour;

void main()
{
    TexCoords = aTexCoords;
    Colour = aColour;
    gl_Position = vec4(aPos.x / screenSize.x * 2.0 - 1.0, 1.0 - aPos.y / screenSize.y * 2.0, 0.0, 1.0);
}
