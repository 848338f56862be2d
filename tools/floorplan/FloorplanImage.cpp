/*
 * Draws a floor from above into an RGB image and saves images as PNG. DrawFloorplan derives a
 * MapProjection from the floor's bounds, sizes the image to match and paints through a Canvas,
 * which converts world x and z to pixels. The painting goes in layers, each covering the one
 * before: floors, walls, targets, the start with the player, and room numbers last. Height is
 * dropped, and larger z is further up in the image.
 */
#include "FloorplanImage.h"

#include "oru/pcg/LevelBoundingBox.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace oru::tools::floorplan {

namespace {

using Colour = std::array<std::uint8_t, 3>;
using oru::pcg::Room;
using oru::pcg::Vec3;

constexpr Colour background{40, 40, 46};
constexpr Colour wallColour{15, 15, 18};
constexpr Colour corridorFloor{150, 150, 158};
constexpr Colour startFloor{90, 200, 100};
constexpr Colour goalFloor{240, 200, 60};
constexpr Colour targetColour{200, 40, 40};
constexpr Colour swingColour{255, 120, 120};
constexpr Colour playerColour{30, 80, 230};
constexpr Colour startPlaneColour{0, 160, 200};
constexpr Colour labelColour{0, 0, 0};
// World units left free on each side of the floor. It enters the image's span twice and the
// projection's origin once, and these must agree or the map sits off centre.
constexpr float margin = 4.0f;

Colour FloorColour(const Room& room)
{
    switch (room.type) {
    case oru::pcg::RoomType::Corridor:
        return corridorFloor;
    case oru::pcg::RoomType::Start:
        return startFloor;
    case oru::pcg::RoomType::Goal:
        return goalFloor;
    // These rooms take the colour of their first generated face, so the geometry must hold at
    // least one.
    default: {
        // The room's own tint, lightened so walls, targets and labels stand out on it.
        const Vec3 tint = room.GenerateGeometry3D().front().colour;
        Colour colour{};
        for (std::size_t c = 0; c < 3; ++c) {
            // Maps a tint of 0 to 115 and a tint of 1 to 255. The tint has to lie between 0 and 1,
            // as a larger one would not fit in the byte.
            colour[c] = static_cast<std::uint8_t>(std::lround(255.0f * (0.45f + 0.55f * tint[c])));
        }
        return colour;
    }
    }
}

// Holds references only, so the image and the projection must outlive it. The drawing methods all
// end in Pixel, which does the clipping; shapes may therefore reach over the image's edge.
class Canvas {
  public:
    Canvas(Image& target, const MapProjection& mapping) : image(target), map(mapping) {}

    void Pixel(int x, int y, const Colour& colour)
    {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height) {
            std::copy(colour.begin(), colour.end(), image.At(x, y));
        }
    }

    // World rectangle [x0, x1] x [z0, z1], at least one pixel thick.
    void FillWorld(float x0, float x1, float z0, float z1, const Colour& colour)
    {
        // Right and bottom are exclusive, so rectangles that share a world edge meet without a gap
        // or an overlap. The maximum keeps thin shapes visible: 0.2 units at 2 pixels per unit
        // could otherwise round to nothing. Since z points up in the image, z1 gives the top.
        const int left = map.X(x0), right = std::max(map.X(x1), left + 1);
        const int top = map.Y(z1), bottom = std::max(map.Y(z0), top + 1);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                Pixel(x, y, colour);
            }
        }
    }

    void OutlineWorld(float x0, float x1, float z0, float z1, const Colour& colour)
    {
        // Unlike in FillWorld, the right and bottom edges are drawn on the rounded coordinate
        // itself, one pixel further out than a fill of the same rectangle.
        const int left = map.X(x0), right = map.X(x1), top = map.Y(z1), bottom = map.Y(z0);
        Line(left, top, right, top, colour);
        Line(left, bottom, right, bottom, colour);
        Line(left, top, left, bottom, colour);
        Line(right, top, right, bottom, colour);
    }

    // Bresenham's line for all directions, with both ends included. From (0, 0) to (3, 1) the
    // error starts at 3 - 1 = 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
    void Line(int x0, int y0, int x1, int y1, const Colour& colour)
    {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        while (true) {
            // Drawn before the end test, so a line of no length still leaves one pixel.
            Pixel(x0, y0, colour);
            if (x0 == x1 && y0 == y1) {
                return;
            }
            // Both tests below need the error from before this step, so it is saved before either
            // of them changes it.
            const int doubled = 2 * error;
            if (doubled >= dy) {
                error += dy;
                x0 += sx;
            }
            if (doubled <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

    void Disc(int cx, int cy, int radius, const Colour& colour)
    {
        for (int y = -radius; y <= radius; ++y) {
            for (int x = -radius; x <= radius; ++x) {
                if (x * x + y * y <= radius * radius) {
                    Pixel(cx + x, cy + y, colour);
                }
            }
        }
    }

    // A number in a 3 x 5 pixel font, each font pixel `size` pixels wide, centred on (cx, cy).
    void Number(int cx, int cy, unsigned value, int size, const Colour& colour)
    {
        static constexpr std::array<std::uint16_t, 10> glyphs{0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                                              0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
        const std::string digits = std::to_string(value);
        const int advance = 4 * size;
        // Each digit is 3 font pixels wide plus 1 of space, and the last space is not counted: two
        // digits at size 2 take 2 * 8 - 2 = 14 pixels, so the text starts 7 left of cx.
        int left = cx - (static_cast<int>(digits.size()) * advance - size) / 2;
        const int top = cy - 5 * size / 2;
        for (const char digit : digits) {
            const std::uint16_t glyph = glyphs[static_cast<std::size_t>(digit - '0')];
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // A glyph's bits run row by row from the top left: row 0, column 0 is bit 14,
                    // and row 4, column 2 is bit 0.
                    if (glyph & (1u << (14 - (row * 3 + column)))) {
                        for (int py = 0; py < size; ++py) {
                            for (int px = 0; px < size; ++px) {
                                Pixel(left + column * size + px, top + row * size + py, colour);
                            }
                        }
                    }
                }
            }
            left += advance;
        }
    }

    const MapProjection& Map() const { return map; }

  private:
    Image& image;
    const MapProjection& map;
};

// Reduces each wall face to its extent in x and z and paints that as a dark strip.
void DrawWalls(Canvas& canvas, const Room& room)
{
    for (const oru::pcg::Face& face : room.GenerateGeometry3D()) {
        if (face.vertices[4] != 0.0f) {
            continue; // floor or ceiling
        }
        // Starts from the first vertex; x is at offset 0 and z at offset 2 of each vertex.
        float x0 = face.vertices[0], x1 = x0, z0 = face.vertices[2], z1 = z0;
        for (std::size_t i = 0; i < face.vertices.size(); i += oru::pcg::Face::floatsPerVertex) {
            x0 = std::min(x0, face.vertices[i]);
            x1 = std::max(x1, face.vertices[i]);
            z0 = std::min(z0, face.vertices[i + 2]);
            z1 = std::max(z1, face.vertices[i + 2]);
        }
        // Seen from above, an axis-aligned wall has no thickness, so it is widened by this much on
        // every side into a strip 0.6 units thick. The longer ends also close the corners.
        const float thick = 0.3f;
        canvas.FillWorld(x0 - thick, x1 + thick, z0 - thick, z1 + thick, wallColour);
    }
}

void DrawTargets(Canvas& canvas, const Room& room)
{
    for (std::size_t i = 0; i < room.targets.size(); ++i) {
        const oru::pcg::Target& target = room.targets[i];
        // The size follows from the position in the list alone: odd entries are drawn as the wider
        // kind, so the order of the targets matters.
        const float half = i % 2 == 1 ? 0.75f : 0.5f; // container 1 wide, suit about 1.5
        const Vec3& p = target.position;
        const Vec3& d = target.movement.direction;
        const float a = target.movement.speed;
        // The speed serves as the distance swung to either side. With half 0.5, direction (1, 0,
        // 0) and speed 3, the outline reaches 3.5 units from the centre in x and 0.5 in z.
        const float reachX = half + std::fabs(d[0]) * a, reachZ = half + std::fabs(d[2]) * a;
        canvas.OutlineWorld(p[0] - reachX, p[0] + reachX, p[2] - reachZ, p[2] + reachZ, swingColour);
        canvas.FillWorld(p[0] - half, p[0] + half, p[2] - half, p[2] + half, targetColour);
        if (d[1] != 0.0f) {
            // Up and down: a ring around the box shows it moves in place.
            const MapProjection& map = canvas.Map();
            // The ring lies 0.6 units outside half the box's width: 1.1 units, or 11 pixels at
            // scale 10. It is made of 64 single pixels, so a large ring shows as dots.
            const int radius = static_cast<int>(std::lround((half + 0.6f) * map.scale));
            for (int step = 0; step < 64; ++step) {
                const double angle = step * 6.283185307179586 / 64.0;
                canvas.Pixel(map.X(p[0]) + static_cast<int>(std::lround(radius * std::cos(angle))),
                             map.Y(p[2]) + static_cast<int>(std::lround(radius * std::sin(angle))), swingColour);
            }
        }
    }
}

// Needs at least one room, which DrawFloorplan checks before the call. The first room counts as
// the start; if it has no door there is no facing, and neither plane nor player is drawn.
void DrawStart(Canvas& canvas, const std::vector<Room>& rooms)
{
    const Room& start = rooms.front();
    if (start.doors.empty()) {
        return;
    }
    const oru::pcg::DoorDirection door = start.doors.front();
    const float x = start.centre[0], z = start.centre[2], w = start.width, d = start.depth;
    const float t = 0.1f;
    // The game's start plane: a quarter of the depth towards the first door, twice the room across.
    float forwardX = 0.0f, forwardZ = 0.0f;
    // Each case paints the plane and sets the unit vector that the arrow below follows.
    switch (door) {
    case oru::pcg::PositiveZ:
        canvas.FillWorld(x - w, x + w, z + 0.25f * d - t, z + 0.25f * d + t, startPlaneColour);
        forwardZ = 1.0f;
        break;
    case oru::pcg::NegativeZ:
        canvas.FillWorld(x - w, x + w, z - 0.25f * d - t, z - 0.25f * d + t, startPlaneColour);
        forwardZ = -1.0f;
        break;
    case oru::pcg::PositiveX:
        canvas.FillWorld(x + 0.25f * d - t, x + 0.25f * d + t, z - d, z + d, startPlaneColour);
        forwardX = 1.0f;
        break;
    case oru::pcg::NegativeX:
        canvas.FillWorld(x - 0.25f * d - t, x - 0.25f * d + t, z - d, z + d, startPlaneColour);
        forwardX = -1.0f;
        break;
    }
    const Vec3 player = oru::pcg::LevelBoundingBox::Enclose(rooms).startPosition;
    const MapProjection& map = canvas.Map();
    const int px = map.X(player[0]), py = map.Y(player[2]);
    // At least 2 pixels in radius, so the player stays visible on a small map.
    canvas.Disc(px, py, std::max(2, static_cast<int>(std::lround(0.5f * map.scale))), playerColour);
    // An arrow along the facing, its head two barbs swept back from the tip.
    const float length = 4.0f, barb = 1.2f;
    const float tipX = player[0] + forwardX * length, tipZ = player[2] + forwardZ * length;
    const float backX = tipX - forwardX * barb, backZ = tipZ - forwardZ * barb;
    // Swapping the components is enough for a sideways vector, because the facing lies along an
    // axis and both signs are drawn. Facing +z, the barbs end 1.2 units to either side and 2.8
    // ahead of the player.
    const float sideX = forwardZ * barb, sideZ = forwardX * barb;
    for (int offset = -1; offset <= 1; ++offset) {
        // Moves the copies across the shaft only, which makes it three pixels thick without making
        // it longer.
        const int ox = forwardZ != 0.0f ? offset : 0, oy = forwardX != 0.0f ? offset : 0;
        canvas.Line(px + ox, py + oy, map.X(tipX) + ox, map.Y(tipZ) + oy, playerColour);
    }
    canvas.Line(map.X(tipX), map.Y(tipZ), map.X(backX + sideX), map.Y(backZ + sideZ), playerColour);
    canvas.Line(map.X(tipX), map.Y(tipZ), map.X(backX - sideX), map.Y(backZ - sideZ), playerColour);
}

} // namespace

int MapProjection::X(float x) const
{
    return static_cast<int>(std::lround((x - minX) * scale));
}
int MapProjection::Y(float z) const
{
    // Flipped, because image rows count downwards: with maxZ 14 and scale 10, z = 14 is row 0 and
    // z = 4 is row 100.
    return static_cast<int>(std::lround((maxZ - z) * scale));
}

Image DrawFloorplan(const std::vector<Room>& rooms, const MapView& view, MapProjection* projection)
{
    const oru::pcg::LevelBoundingBox bounds = oru::pcg::LevelBoundingBox::Enclose(rooms);
    const float spanX = bounds.size[0] + 2.0f * margin, spanZ = bounds.size[2] + 2.0f * margin;
    MapProjection map;
    // Uses the wanted scale unless the longer side would then exceed the limit. A span of 200
    // units at 8 pixels per unit, with a limit of 1000, is drawn at 5.
    map.scale = std::min(view.pixelsPerUnit, static_cast<float>(view.largestSide) / std::max(spanX, spanZ));
    map.minX = bounds.minimum[0] - margin;
    map.maxZ = bounds.maximum[2] + margin;

    Image image;
    image.width = std::max(1, static_cast<int>(std::ceil(spanX * map.scale)));
    image.height = std::max(1, static_cast<int>(std::ceil(spanZ * map.scale)));
    // The cast comes first so that the product is computed in size_t and not in int.
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
        std::copy(background.begin(), background.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }

    Canvas canvas(image, map);
    // Floors, walls and targets each get a pass over all rooms, so that one room's floor cannot
    // paint over a neighbour's walls.
    for (const Room& room : rooms) {
        canvas.FillWorld(room.centre[0] - room.width / 2, room.centre[0] + room.width / 2,
                         room.centre[2] - room.depth / 2, room.centre[2] + room.depth / 2, FloorColour(room));
    }
    for (const Room& room : rooms) {
        DrawWalls(canvas, room);
    }
    for (const Room& room : rooms) {
        DrawTargets(canvas, room);
    }
    if (!rooms.empty()) {
        DrawStart(canvas, rooms);
    }
    // A font pixel is about half a world unit: at scale 8 it is 4 pixels, and a digit is 12 wide
    // and 20 high.
    const int fontSize = std::max(1, static_cast<int>(map.scale / 2.0f));
    // Corridors are skipped but still counted, so the number drawn is the room's index in the
    // list.
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].type == oru::pcg::RoomType::Corridor) {
            continue; // narrow: their number would cover the walls
        }
        // In the top left corner, away from the centre where the player and the light stand.
        const float inset = 2.5f;
        canvas.Number(map.X(rooms[i].centre[0] - rooms[i].width / 2 + inset) + fontSize * 4,
                      map.Y(rooms[i].centre[2] + rooms[i].depth / 2 - inset), static_cast<unsigned>(i), fontSize,
                      labelColour);
    }
    if (projection != nullptr) {
        *projection = map;
    }
    return image;
}

bool WritePng(const Image& image, const std::string& path)
{
    // The rows are packed without padding, so the stride is three bytes per pixel times the width.
    // stb returns 0 on failure, which becomes false here.
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.pixels.data(), image.width * 3) != 0;
}

} // namespace oru::tools::floorplan
