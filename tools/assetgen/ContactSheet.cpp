/*
 * Lays out a writer's thumbnails and rendered model previews on one image and saves it as a PNG.
 * Images are gathered into blocks by group, in the order the groups first appear, with the models
 * last. BlockHeight is used twice, to size the sheet and to step down it while drawing, so it has
 * to agree with what DrawGrid and DrawSkyboxCross cover. Blocks point into the writer's images, so
 * the writer must not change meanwhile.
 */
#include "ContactSheet.h"
#include "ModelPreview.h"

#include <stb_easy_font.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace oru::quor::AssetGen {

namespace {

constexpr int cell = 256;
constexpr int margin = 16;
constexpr int labelHeight = 22;
constexpr int headingHeight = 34;
constexpr int columns = 6;
const glm::vec3 background(0.12f, 0.12f, 0.13f);
const glm::vec3 textColour(0.92f, 0.92f, 0.92f);

// Clips at the right and bottom only; left and top must not be negative.
void Blit(Image& sheet, const Image& image, int left, int top)
{
    for (int y = 0; y < image.height && top + y < sheet.height; ++y) {
        for (int x = 0; x < image.width && left + x < sheet.width; ++x) {
            sheet.At(left + x, top + y) = image.At(x, y);
        }
    }
}

// The font's quads drawn as filled rectangles, `scale` pixels per font unit.
void DrawText(Image& sheet, const std::string& text, int left, int top, float scale)
{
    std::vector<char> quads(text.size() * 270 + 1024);
    // The font function takes a non-const, zero-terminated string, hence the copy.
    std::vector<char> mutableText(text.begin(), text.end());
    mutableText.push_back('\0');
    // Needed by the call but not used for drawing, which paints with textColour.
    unsigned char colour[4] = {255, 255, 255, 255};
    const int count =
        stb_easy_font_print(0.0f, 0.0f, mutableText.data(), colour, quads.data(), static_cast<int>(quads.size()));
    for (int q = 0; q < count; ++q) {
        // A quad is four vertices of 16 bytes, so quad q starts at byte q * 64.
        const auto* vertex = reinterpret_cast<const float*>(quads.data() + static_cast<std::size_t>(q) * 64);
        // Vertices are 16 bytes: x, y, z and a packed colour; corners 0 and 2 span the quad.
        const int x0 = left + static_cast<int>(std::lround(vertex[0] * scale));
        const int y0 = top + static_cast<int>(std::lround(vertex[1] * scale));
        // Corner 2 starts 32 bytes in, which is float 8.
        const int x1 = left + static_cast<int>(std::lround(vertex[8] * scale));
        const int y1 = top + static_cast<int>(std::lround(vertex[9] * scale));
        for (int y = std::max(0, y0); y < std::min(sheet.height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(sheet.width, x1); ++x) {
                sheet.At(x, y) = textColour;
            }
        }
    }
}

std::string FileName(const std::string& relativeName)
{
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
    return relativeName.substr(relativeName.rfind('/') + 1);
}

// The image pointers are borrowed from the writer. Each preview has its name at the same index in
// previewNames, so the two must grow together.
struct Block {
    std::string heading;
    std::vector<const WrittenImage*> images;
    std::vector<Image> previews;
    std::vector<std::string> previewNames;
};

int BlockHeight(const Block& block)
{
    // The unfolded cube is three cells high and has no labels.
    if (block.heading == "Skybox") {
        return headingHeight + 3 * cell + margin;
    }
    const int count = static_cast<int>(block.images.size() + block.previews.size());
    // Rounds up: 7 entries give (7 + 5) / 6 = 2 rows. No entries give 0, leaving just the heading
    // and margin.
    const int rows = (count + columns - 1) / columns;
    return headingHeight + rows * (cell + labelHeight) + margin;
}

void DrawSkyboxCross(Image& sheet, const Block& block, int top)
{
    // Faces are written +X, -X, +Y, -Y, +Z, -Z; unfolded around the front face.
    const std::array<glm::ivec2, 6> place{{{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}}};
    // Faces are placed by their order in the group alone; any past the sixth are left out.
    for (std::size_t i = 0; i < block.images.size() && i < place.size(); ++i) {
        Blit(sheet, block.images[i]->thumbnail, margin + place[i].x * cell, top + place[i].y * cell);
    }
}

void DrawGrid(Image& sheet, const Block& block, int top)
{
    int index = 0;
    auto next = [&](const Image& image, const std::string& label) {
        // Fills row by row: index 7 lands in column 1, row 1, so left is 16 + 256 = 272 and y is
        // top + 278.
        const int left = margin + (index % columns) * cell;
        const int y = top + (index / columns) * (cell + labelHeight);
        // Halving the unused space centres images smaller than the cell.
        Blit(sheet, image, left + (cell - image.width) / 2, y + (cell - image.height) / 2);
        DrawText(sheet, label, left + 2, y + cell + 5, 1.5f);
        ++index;
    };
    for (const WrittenImage* image : block.images) {
        next(image->thumbnail, FileName(image->relativeName));
    }
    for (std::size_t i = 0; i < block.previews.size(); ++i) {
        next(block.previews[i], block.previewNames[i]);
    }
}

} // namespace

void WriteContactSheet(const AssetWriter& writer, const std::string& path)
{
    std::vector<Block> blocks;
    for (const WrittenImage& image : writer.Images()) {
        auto found =
            std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.heading == image.group; });
        if (found == blocks.end()) {
            blocks.push_back({image.group, {}, {}, {}});
            // push_back may move the vector's storage, so the iterator is taken anew.
            found = blocks.end() - 1;
        }
        found->images.push_back(&image);
    }
    Block models{"Models", {}, {}, {}};
    for (const WrittenModel& model : writer.Models()) {
        models.previews.push_back(RenderModelPreview(writer, model, cell));
        models.previewNames.push_back(FileName(model.relativeName));
    }
    // Added even when there are no models; the sheet then ends with a bare heading.
    blocks.push_back(std::move(models));

    int height = margin;
    for (const Block& block : blocks) {
        // The whole height must be known before the sheet is created, so this pass comes before
        // the drawing.
        height += BlockHeight(block);
    }
    Image sheet(2 * margin + columns * cell, height, background);
    int top = margin;
    for (const Block& block : blocks) {
        DrawText(sheet, block.heading, margin, top + 4, 3.0f);
        if (block.heading == "Skybox") {
            DrawSkyboxCross(sheet, block, top + headingHeight);
        } else {
            DrawGrid(sheet, block, top + headingHeight);
        }
        top += BlockHeight(block);
    }
    WritePng(sheet, path);
}

} // namespace oru::quor::AssetGen
