/*
 * Checks the font atlas and the layout of the heads-up display by looking at the computed quads,
 * plates and text lines, without drawing them. Hand-made states go through LayOutHud together with
 * one shared font, and the tests look up lines by their text and compare positions with the window
 * size. Coordinates are pixels with y growing downwards, so a smaller y is higher up. Whole-pixel
 * positions matter throughout, since the glyphs are meant to map one texel to one pixel.
 */
#include "hud/HudLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using namespace oru::quor::Hud;

const std::string fontPath = std::string(QUORAX_BINARY_DIR) + "/assets/fonts/DejaVuSans.ttf";

// Baked on first use and then shared by the tests. A failed bake is recorded as a test failure and
// gives an empty atlas, so callers still get a valid reference.
const FontAtlas& Font()
{
    static const FontAtlas atlas = [] {
        std::string error;
        auto baked = FontAtlas::Bake(fontPath, 20.0f, error);
        EXPECT_TRUE(baked.has_value()) << error;
        return baked.value_or(FontAtlas{});
    }();
    return atlas;
}

// Matches the whole text and gives the first such line, or null. The pointer leads into the
// picture, which must outlive it.
const TextLine* Find(const HudPicture& picture, const std::string& text)
{
    const auto found = std::find_if(picture.lines.begin(), picture.lines.end(),
                                    [&](const TextLine& line) { return line.text == text; });
    return found == picture.lines.end() ? nullptr : &*found;
}

// A finished game of 12.34 s that missed targets, against an earlier best of 10.5 s. The message
// repeats the panel's title, so "Finished!" appears twice in the picture.
HudState FinishedState()
{
    HudState state;
    state.seed = 4242;
    state.figures = {12.34, 3, 5, 2, 7, true, true, false};
    FinishRecord finish;
    finish.figures = state.figures;
    finish.previousBest = 10.5;
    state.finish = finish;
    state.Say("Finished!");
    return state;
}

TEST(FontAtlas, MissingOrDamagedFontFilesAreRefusedWithAReason)
{
    std::string error;
    EXPECT_FALSE(FontAtlas::Bake("/nonexistent/font.ttf", 20.0f, error).has_value());
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // Cleared so that the message from the missing file can't satisfy the check on the second one.
    error.clear();
    // Not a font.
    EXPECT_FALSE(FontAtlas::Bake(std::string(QUORAX_SOURCE_DIR) + "/README.md", 20.0f, error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(FontAtlas, GlyphsLandOnWholePixelsAndUnknownCharactersDrawAsQuestionMarks)
{
    const FontAtlas& font = Font();
    EXPECT_GE(font.lineHeight, 20.0f);
    EXPECT_LT(font.lineHeight, 30.0f);
    EXPECT_GT(font.TextWidth("WW"), font.TextWidth("ii"));
    std::vector<GlyphQuad> quads;
    // The fractional start shows that the quads get rounded, and the byte \xe9 stands for a
    // character the atlas lacks.
    font.AppendQuads("Ab \xe9?", 10.3f, 50.6f, quads);
    ASSERT_EQ(quads.size(), 4u); // the blank has no quad
    for (const GlyphQuad& q : quads) {
        EXPECT_EQ(q.x0, std::round(q.x0));
        EXPECT_EQ(q.y0, std::round(q.y0));
        // One texel per pixel.
        EXPECT_NEAR((q.s1 - q.s0) * static_cast<float>(font.width), q.x1 - q.x0, 1e-3f);
        EXPECT_NEAR((q.t1 - q.t0) * static_cast<float>(font.height), q.y1 - q.y0, 1e-3f);
    }
    // Quads 2 and 3 are \xe9 and the real question mark; an equal left texture edge means both use
    // the same glyph.
    EXPECT_EQ(quads[2].s0, quads[3].s0);
}

// The longest verdict the panel gives.
HudState NewBestState()
{
    HudState state = FinishedState();
    state.figures = {12.34, 3000, 5000, 7, 7, true, true, true};
    // The largest 32-bit number has ten digits, which makes the text wide. The state's own seed
    // stays 4242, so the lookup in the layout test works for this state too.
    state.finish = FinishRecord{state.figures, 1299.5, true, 4294967295u, {}};
    return state;
}

TEST(HudLayout, EverythingStaysInsideTheWindowAtEveryShape)
{
    // A wide, a tall and a larger window, then the longest verdict in the narrowest one, where it
    // is likeliest to overflow.
    for (const auto& [width, height, state] :
         {std::tuple{1280, 720, FinishedState()}, std::tuple{640, 900, FinishedState()},
          std::tuple{1920, 1080, FinishedState()}, std::tuple{640, 900, NewBestState()}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const HudPicture picture = LayOutHud(state, Font(), width, height);
        for (const Plate& p : picture.plates) {
            EXPECT_GE(p.x0, 0.0f);
            EXPECT_GE(p.y0, 0.0f);
            EXPECT_LE(p.x1, static_cast<float>(width));
            EXPECT_LE(p.y1, static_cast<float>(height));
        }
        // 12.34 s is shown with one decimal.
        const TextLine* time = Find(picture, "12.3");
        ASSERT_NE(time, nullptr);
        EXPECT_LT(time->y, static_cast<float>(height) / 6.0f);
        // Seed top right: its right edge near the window's right edge.
        const TextLine* seedValue = Find(picture, "4242");
        ASSERT_NE(seedValue, nullptr);
        const float seedRight = seedValue->x + Font().TextWidth("4242");
        EXPECT_GT(seedRight, static_cast<float>(width) - 4.0f * Font().lineHeight);
        EXPECT_LT(seedRight, static_cast<float>(width));
        // The panel's title centred.
        const TextLine* title = nullptr;
        for (const TextLine& line : picture.lines) {
            // The message line has the same text, so Find could return the wrong one; the colour
            // with less than full blue picks the title.
            if (line.text == "Finished!" && line.colour.b < 1.0f) {
                title = &line;
            }
        }
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->x + Font().TextWidth("Finished!") / 2.0f, static_cast<float>(width) / 2.0f, 1.0f);
        for (const TextLine& line : picture.lines) {
            EXPECT_EQ(line.x, std::round(line.x)) << line.text;
            EXPECT_EQ(line.y, std::round(line.y)) << line.text;
        }
    }
}

TEST(HudLayout, TheMessageLineSitsInTheMiddleThirdAndClearsThePanel)
{
    HudState playing;
    playing.Say("Here you go!");
    const HudPicture picture = LayOutHud(playing, Font(), 1280, 720);
    const TextLine* message = Find(picture, "Here you go!");
    ASSERT_NE(message, nullptr);
    // 240 and 480 are the thirds of the 720-pixel height, and 640 below is half the width.
    EXPECT_GT(message->y, 240.0f);
    EXPECT_LT(message->y, 480.0f);
    EXPECT_NEAR(message->x + Font().TextWidth("Here you go!") / 2.0f, 640.0f, 1.0f);

    // With the panel, the message goes above it.
    const HudPicture finished = LayOutHud(FinishedState(), Font(), 1280, 720);
    // Relies on the order of the plates: the message's comes last and the panel's has index 2. A
    // layout that adds or reorders plates must update these picks.
    const auto messagePlate = finished.plates.back();
    const auto panelPlate = finished.plates[2];
    EXPECT_LE(messagePlate.y1, panelPlate.y0);
    ASSERT_NE(Find(finished, "F5: next level"), nullptr);
    EXPECT_EQ(Find(finished, "New best!"), nullptr);
    EXPECT_NE(Find(finished, "Best on seed 4242: 10.5 s"), nullptr);
    EXPECT_NE(Find(finished, "Not a best: not every target was hit"), nullptr);
}

} // namespace
