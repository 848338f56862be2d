/*
 * Turns the HUD's state into plates and text lines with window positions, drawing nothing itself.
 * LayOutHud gathers rows into a Block per plate, asks the block for its size, and places it
 * against a window edge or the centre; Place then appends to the shared HudPicture. The corner
 * blocks come first and are all that is laid out behind the menu. The finish panel is placed
 * before the message line because it moves that line's position.
 */
#include "hud/HudLayout.h"

#include "hud/FinishPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oru::quor::Hud {

namespace {

constexpr Colour white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour gold{1.0f, 0.85f, 0.3f, 1.0f};
constexpr Colour green{0.45f, 1.0f, 0.45f, 1.0f};
constexpr Colour grey{0.8f, 0.8f, 0.8f, 1.0f};

// Lines stacked under one another inside a plate.
class Block {
  public:
    Block(const FontAtlas& atlas, float pad) : font(atlas), padding(pad) {}

    void Add(std::string text, Colour colour = white) { rows.push_back({std::move(text), {}, colour}); }
    // A label on the left and its value right-aligned in the same row.
    void AddPair(std::string label, std::string value, Colour colour = white)
    {
        rows.push_back({std::move(label), std::move(value), colour});
    }

    // The widest row decides, plus padding on both sides. A row with a value also gets a gap of
    // one and a half line heights, so with a line height of 20 label and value stay at least 30
    // pixels apart.
    float Width() const
    {
        float widest = 0.0f;
        for (const Row& row : rows) {
            const float pairGap = row.value.empty() ? 0.0f : font.lineHeight * 1.5f;
            widest = std::max(widest, font.TextWidth(row.label) + pairGap + font.TextWidth(row.value));
        }
        return std::ceil(widest + 2.0f * padding);
    }
    // An empty row counts like any other, which is how the finish panel makes its blank lines.
    float Height() const { return std::ceil(static_cast<float>(rows.size()) * font.lineHeight + 2.0f * padding); }

    // Lays the block out with its top-left corner at (x, y); centred rows without
    // a value when centre is set.
    void Place(HudPicture& picture, float x, float y, bool centre = false) const
    {
        // Rounded before anything is derived from it; as Width and Height are whole too, the
        // plate's edges fall on whole pixels.
        x = std::round(x);
        y = std::round(y);
        const float width = Width();
        picture.plates.push_back({x, y, x + width, y + Height()});
        // Text is positioned by its baseline, so the first row sits one ascent below the padding
        // and not at the plate's top.
        float baseline = y + padding + font.ascent;
        for (const Row& row : rows) {
            float left = x + padding;
            if (centre && row.value.empty()) {
                left = std::round(x + (width - font.TextWidth(row.label)) * 0.5f);
            }
            picture.lines.push_back({row.label, left, baseline, row.colour});
            if (!row.value.empty()) {
                // The value is measured back from the right padding, so values of different
                // lengths end in one column.
                const float right = x + width - padding - font.TextWidth(row.value);
                picture.lines.push_back({row.value, std::round(right), baseline, row.colour});
            }
            baseline += font.lineHeight;
        }
    }

  private:
    struct Row {
        std::string label;
        std::string value;
        Colour colour;
    };
    // Held by reference, so the atlas must outlive the block; blocks here live no longer than one
    // LayOutHud call.
    const FontAtlas& font;
    float padding;
    std::vector<Row> rows;
};

std::string Count(std::size_t part, std::size_t whole)
{
    return std::to_string(part) + "/" + std::to_string(whole);
}

} // namespace

// Plain fixed-point output, rounded by snprintf: 48.46 with one decimal gives "48.5". It also
// prints the frame rate, with no decimals. A result longer than 63 characters would be cut.
std::string FormatSeconds(double seconds, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, seconds);
    return text;
}

HudPicture LayOutHud(const HudState& state, const FontAtlas& font, int width, int height)
{
    HudPicture picture;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float margin = std::round(font.lineHeight * 0.5f);
    const float padding = std::round(font.lineHeight * 0.3f);
    const GameFigures& f = state.figures;

    Block game(font, padding);
    game.AddPair("Time", FormatSeconds(f.seconds, 1));
    game.AddPair("Hits / shots", Count(f.hits, f.shots));
    game.AddPair("Targets", Count(f.targetsHit, f.targets));
    game.Place(picture, margin, margin);

    Block level(font, padding);
    level.AddPair("Seed", std::to_string(state.seed));
    level.AddPair("FPS", FormatSeconds(state.framesPerSecond, 0));
    // The block's own width is taken off the right edge, so the plate grows leftwards when the
    // seed has more digits.
    level.Place(picture, w - margin - level.Width(), margin);

    if (state.behindMenu) {
        return picture;
    }
    // The place without a finish panel: in a window 720 high with a line height of 20, 720 / 3 +
    // 20 = 260.
    float messageTop = std::round(h / 3.0f + font.lineHeight);
    if (state.finish) {
        const FinishRecord& record = *state.finish;
        const GameFigures& r = record.figures;
        const float panelPadding = std::round(font.lineHeight * 0.8f);
        Block panel(font, panelPadding);
        panel.Add("Finished!", gold);
        panel.Add("");
        panel.AddPair("Time", FormatSeconds(r.seconds, 3) + " s");
        panel.AddPair("Hits / shots", Count(r.hits, r.shots));
        panel.AddPair("Targets hit", Count(r.targetsHit, r.targets));
        panel.AddPair("Completed", r.completed ? "yes" : "no");
        panel.Add("");
        for (const VerdictLine& verdict : FinishVerdict(record, state.seed)) {
            const Colour colour = verdict.tone == VerdictLine::Tone::Praise ? green : white;
            // In a narrow window the comparison goes on a second row after its comma.
            const std::size_t comma = verdict.text.find(", ");
            // Compares the whole panel's width for this row, padding included, with the window
            // less its margins. A verdict without a comma stays on one row whatever the width.
            if (comma != std::string::npos && font.TextWidth(verdict.text) + 2.0f * panelPadding > w - 2.0f * margin) {
                // The comma stays on the first row and the space after it is dropped: "Best on
                // seed 1: 48.5 s," then "this game 3.2 s faster: New best!".
                panel.Add(verdict.text.substr(0, comma + 1), colour);
                panel.Add(verdict.text.substr(comma + 2), colour);
            } else {
                panel.Add(verdict.text, colour);
            }
        }
        panel.Add("");
        panel.Add("F5: next level", grey);
        // Centred, but never above the margin: a panel 400 high in a window 300 high would start
        // at -50, and its title would be lost.
        const float top = std::max(margin, std::round((h - panel.Height()) * 0.5f));
        panel.Place(picture, (w - panel.Width()) * 0.5f, top, true);
        // Above the panel, so neither hides the other.
        messageTop = std::max(margin, top - font.lineHeight - 3.0f * padding);
    }

    // What to do above where the menu is, for the first seconds of a level.
    const std::string instruction = state.Instruction();
    const std::string hint = state.Hint();
    if (!instruction.empty() || !hint.empty()) {
        Block lines(font, padding);
        if (!instruction.empty()) {
            lines.Add(instruction);
        }
        if (!hint.empty()) {
            lines.Add(hint, grey);
        }
        // Measured up from the bottom edge, so one or two rows both end at the margin.
        lines.Place(picture, (w - lines.Width()) * 0.5f, h - margin - lines.Height(), true);
    }

    const std::string message = state.Message();
    if (!message.empty()) {
        Block line(font, padding);
        line.Add(message);
        // The message plate is one line and two paddings high; with the three paddings taken off
        // above, one padding remains between it and the finish panel when there is room. A single
        // row fills its block, so it needs no centring.
        line.Place(picture, (w - line.Width()) * 0.5f, messageTop);
    }
    return picture;
}

} // namespace oru::quor::Hud
