#pragma once

#include "hud/FontAtlas.h"
#include "hud/HudLayout.h"
#include "hud/Menu.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace oru::quor::Hud {

// Where one item of the menu's page lies, window pixels, y down; a slider's
// track as well, which a click or a drag reads as a fraction.
struct MenuItemBox {
    float x0, y0, x1, y1;
    bool slider = false;
    float trackX0 = 0.0f;
    float trackX1 = 0.0f;
};

struct MenuPicture {
    HudPicture picture;
    std::vector<MenuItemBox> items; // in the page's item order
};

// The menu's current page over a window of this size: a panel in the
// centre with the page's title, its lines of text and its items, the selected
// one lit, sliders as a track and its filled part. Rows shrink to fit small
// windows.
MenuPicture LayOutMenu(const Menu& menu, const Settings& settings, const FontAtlas& font, int width, int height);

// The item under the pointer at (x, y), and where on a slider's track it is (0
// to 1) when it is on the track.
struct MenuHit {
    std::size_t item = 0;
    std::optional<double> trackFraction;
};
std::optional<MenuHit> HitMenu(const MenuPicture& picture, double x, double y);
// Where x lies along the item's track, 0 to 1 (drags that leave the track stay at its ends).
double TrackFraction(const MenuItemBox& box, double x);

} // namespace oru::quor::Hud
