/*
 * Places the menu's panel, texts, rows and slider tracks in window pixels, and maps pointer
 * positions back to them. LayOutMenu measures the text first, sizes and centres the panel from
 * that, then works downwards and records one box per item. HitMenu searches those boxes and
 * TrackFraction turns a position on a slider into 0 to 1, so a hit is only right for the window
 * size and items the picture was laid out with.
 */
#include "hud/MenuLayout.h"

#include <algorithm>
#include <cmath>

namespace oru::quor::Hud {

namespace {

constexpr Colour white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour gold{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Colour grey{0.8f, 0.8f, 0.8f, 1.0f};
// Nearly opaque: the brighter rooms must not show through the text; the scene
// stays visible around the panel.
constexpr Colour panel{0.0f, 0.0f, 0.0f, 0.96f};
// The selected row: gold text on a dark plate with a gold bar at its left, so
// light text stays on dark everywhere (colours are linear: the window is sRGB).
constexpr Colour lit{0.025f, 0.02f, 0.005f, 1.0f};
constexpr Colour track{1.0f, 1.0f, 1.0f, 0.25f};
constexpr Colour fill{1.0f, 0.85f, 0.3f, 0.9f};

// Splits "key\tvalue" into its two columns.
std::pair<std::string, std::string> Columns(const std::string& line)
{
    // Only the first tab splits: "a\tb\tc" gives "a" and "b\tc". An empty second column is what
    // LayOutMenu takes as the mark of a heading.
    const auto tab = line.find('\t');
    if (tab == std::string::npos) {
        return {line, {}};
    }
    return {line.substr(0, tab), line.substr(tab + 1)};
}

} // namespace

MenuPicture LayOutMenu(const Menu& menu, const Settings& settings, const FontAtlas& font, int width, int height)
{
    MenuPicture out;
    HudPicture& picture = out.picture;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float line = font.lineHeight;
    const float margin = std::round(line * 0.5f);
    const float padding = std::round(line * 0.8f);

    const std::vector<MenuItemView> items = menu.Items(settings);
    const std::vector<std::string> lines = menu.Lines();

    // Rows are one and a half lines high where the window has room, down to a
    // line and a bit in a small window.
    // The title and its gap, then the lines and theirs.
    const float fixed =
        2.0f * padding + 1.5f * line + static_cast<float>(lines.size()) * line + (lines.empty() ? 0.0f : 0.5f * line);
    const float available = h - 2.0f * margin - fixed;
    // The max with 1 avoids dividing by zero on a page without items. With a line of 20, a window
    // 400 high, no text lines and 11 items, fixed is 62, available 318, and 318 / 11 = 28.9 lies
    // within 22 to 32 and rounds to 29.
    const float rowHeight = std::round(
        std::clamp(available / static_cast<float>(std::max<std::size_t>(items.size(), 1)), line * 1.1f, line * 1.6f));

    float textWidth = font.TextWidth(menu.Title());
    // The key column needs a pass of its own: the width of a two-column line depends on the widest
    // key of all the lines, not on its own key.
    float keyColumn = 0.0f;
    for (const std::string& text : lines) {
        // Headings without a second column do not widen the first.
        if (const auto [left, right] = Columns(text); !right.empty()) {
            keyColumn = std::max(keyColumn, font.TextWidth(left));
        }
    }
    for (const std::string& text : lines) {
        const auto [left, right] = Columns(text);
        const float gap = right.empty() ? 0.0f : line;
        textWidth =
            std::max(textWidth, (right.empty() ? font.TextWidth(left) : keyColumn) + gap + font.TextWidth(right));
    }
    float labelWidth = 0.0f;
    // Starting at the width of "0.000" keeps the tracks, which end left of the value column, from
    // shifting while shorter values change.
    float valueWidth = font.TextWidth("0.000");
    for (const MenuItemView& item : items) {
        labelWidth = std::max(labelWidth, font.TextWidth(item.label));
        valueWidth = std::max(valueWidth, font.TextWidth(item.value));
    }
    const bool anySlider = std::any_of(items.begin(), items.end(),
                                       [](const MenuItemView& item) { return item.control == MenuControl::Slider; });
    const float trackWidth = anySlider ? std::round(line * 8.0f) : 0.0f;
    // The same sequence the rows are placed in below: label, gap, track, gap, value. A change to
    // one must be made to the other, or texts and tracks overlap.
    const float itemsWidth = labelWidth + line + trackWidth + (anySlider ? line : 0.0f) + valueWidth;
    const float panelWidth =
        std::round(std::min(w - 2.0f * margin, std::max({textWidth, itemsWidth, line * 14.0f}) + 2.0f * padding));
    const float panelHeight =
        std::round(std::min(h - 2.0f * margin, fixed + static_cast<float>(items.size()) * rowHeight));
    const float x0 = std::round((w - panelWidth) * 0.5f);
    const float y0 = std::max(margin, std::round((h - panelHeight) * 0.5f));
    const float x1 = x0 + panelWidth;

    // Pushed before the plates of the rows and tracks, so that drawing in list order puts those on
    // top.
    picture.plates.push_back({x0, y0, x1, y0 + panelHeight, panel});

    // Text is placed by its baseline, hence the ascent added to the top edge of the padded area.
    float baseline = y0 + padding + font.ascent;
    const std::string title = menu.Title();
    picture.lines.push_back({title, std::round((w - font.TextWidth(title)) * 0.5f), baseline, gold});
    baseline += line * 1.5f;
    for (const std::string& text : lines) {
        const auto [left, right] = Columns(text);
        picture.lines.push_back({left, x0 + padding, std::round(baseline), right.empty() ? grey : white});
        if (!right.empty()) {
            picture.lines.push_back({right, x0 + padding + keyColumn + line, std::round(baseline), grey});
        }
        baseline += line;
    }
    if (!lines.empty()) {
        baseline += line * 0.5f;
    }

    // Back from a baseline to a top edge, since the rows are measured from their upper side.
    float top = std::round(baseline - font.ascent);
    // Centres one text line in the row: a row of 29, a line of 20 and an ascent of 15 give 4.5 +
    // 15, rounded to 20.
    const float textOffset = std::round((rowHeight - line) * 0.5f + font.ascent);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemView& item = items[i];
        MenuItemBox box{x0 + padding * 0.5f, top, x1 - padding * 0.5f, top + rowHeight};
        if (i == menu.Selected()) {
            picture.plates.push_back({box.x0, box.y0, box.x1, box.y1, lit});
            picture.plates.push_back({box.x0, box.y0, box.x0 + std::round(line * 0.2f), box.y1, gold});
        }
        const float textY = top + textOffset;
        // Centring uses the window's middle, which is also the panel's; on other pages buttons
        // line up with the labels of the settings.
        const bool centred = item.control == MenuControl::Button && menu.Page() == MenuPage::Main;
        const float labelX = centred ? std::round((w - font.TextWidth(item.label)) * 0.5f) : x0 + padding;
        const bool selected = i == menu.Selected();
        picture.lines.push_back({item.label, labelX, textY, selected ? gold : white});
        if (!item.value.empty()) {
            const float valueX = std::round(x1 - padding - font.TextWidth(item.value));
            const Colour valueColour = selected || item.control == MenuControl::SeedField ? gold : white;
            picture.lines.push_back({item.value, valueX, textY, valueColour});
        }
        if (item.control == MenuControl::Slider) {
            box.slider = true;
            // Measured from the right edge with the widest value, not this item's own, so the
            // tracks of all rows line up.
            box.trackX1 = std::round(x1 - padding - valueWidth - line);
            box.trackX0 = box.trackX1 - trackWidth;
            const float mid = std::round(top + rowHeight * 0.5f);
            const float half = std::max(2.0f, std::round(line * 0.15f));
            picture.plates.push_back({box.trackX0, mid - half, box.trackX1, mid + half, track});
            // With a track from 100 and 160 wide, a fraction of 0.25 fills up to 140. At 0 the
            // fill still ends at 102, so two pixels stay visible.
            const float filled = std::round(box.trackX0 + static_cast<float>(item.fraction) * trackWidth);
            picture.plates.push_back({box.trackX0, mid - half, std::max(filled, box.trackX0 + 2.0f), mid + half, fill});
        }
        // Pushed for every item, slider or not, and only once the track is filled in, because the
        // list keeps a copy. The index here is the item index HitMenu returns.
        out.items.push_back(box);
        top += rowHeight;
    }
    return out;
}

double TrackFraction(const MenuItemBox& box, double x)
{
    // Also keeps a track without width from dividing by zero. For a track from 100 to 260, x = 140
    // gives 0.25 and x = 300 is held at 1.
    if (!box.slider || box.trackX1 <= box.trackX0) {
        return 0.0;
    }
    return std::clamp((x - box.trackX0) / (box.trackX1 - box.trackX0), 0.0, 1.0);
}

std::optional<MenuHit> HitMenu(const MenuPicture& picture, double x, double y)
{
    for (std::size_t i = 0; i < picture.items.size(); ++i) {
        const MenuItemBox& box = picture.items[i];
        // The right and lower edges are excluded, so a pointer on the border shared by two rows
        // hits only the lower one.
        if (x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1) {
            MenuHit hit{i, std::nullopt};
            // A little either side of the track still counts, so its ends can be reached.
            const double reach = (box.y1 - box.y0) * 0.5;
            // In a row 28 high the reach is 14: for a track from 100 to 260, x = 90 still counts
            // and gives fraction 0, while x = 80 hits the item without a fraction.
            if (box.slider && x >= box.trackX0 - reach && x <= box.trackX1 + reach) {
                hit.trackFraction = TrackFraction(box, x);
            }
            return hit;
        }
    }
    return std::nullopt;
}

} // namespace oru::quor::Hud
