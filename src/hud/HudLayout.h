#pragma once

#include "hud/FontAtlas.h"
#include "hud/HudState.h"

#include <string>
#include <vector>

namespace oru::quor::Hud {

struct Colour {
    float r, g, b, a;
};

// A line of text whose baseline starts at (x, y), window pixels, y down.
struct TextLine {
    std::string text;
    float x;
    float y;
    Colour colour;
};

// A translucent rectangle behind text, window pixels, y down.
struct Plate {
    float x0, y0, x1, y1;
    // Dark enough under white text on the bright sky, light enough to keep the
    // room visible.
    Colour colour{0.0f, 0.0f, 0.0f, 0.6f};
};

struct HudPicture {
    std::vector<Plate> plates;
    std::vector<TextLine> lines;
};

// Where everything the HUD shows goes in a window of this size: the game's
// figures top left, seed and frame rate top right, the message line in the
// middle third, and the finish panel in the centre. Positions are whole pixels.
HudPicture LayOutHud(const HudState& state, const FontAtlas& font, int width, int height);

// The number with this many decimals, as the HUD prints it.
std::string FormatSeconds(double seconds, int decimals);

} // namespace oru::quor::Hud
