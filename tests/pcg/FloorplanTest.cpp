/*
 * Checks two exports of a floor, the drawn map and the JSON text. The map test projects world
 * positions to pixels with the MapProjection handed to DrawFloorplan, then compares colours. The
 * JSON test parses the text with JsonChecker, a recursive reader that builds no values, and then
 * counts keys against the rooms.
 */
#include "FloorJson.h"
#include "FloorplanImage.h"
#include "FloorSamples.h"

#include "oru/pcg/LevelBoundingBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

namespace oru::tools::floorplan {
namespace {

using oru::pcg::Room;

// Reads the three colour bytes under a world position. The map must come from the same drawing as
// the image; world z becomes image y.
std::array<std::uint8_t, 3> PixelAt(const Image& image, const MapProjection& map, float x, float z)
{
    const std::uint8_t* p = image.At(map.X(x), map.Y(z));
    return {p[0], p[1], p[2]};
}

bool IsWall(const std::array<std::uint8_t, 3>& p)
{
    return p[0] < 30 && p[1] < 30 && p[2] < 30;
}

// The map is how people judge a level, so it must put things where the game does.
TEST(Floorplan, MapShowsWallsGapsTargetsAndThePlayerWhereTheyAre)
{
    const oru::pcg::test::FloorConfig& game = oru::pcg::test::SampleConfigs().front();
    const std::vector<Room> rooms = oru::pcg::test::Generate(game, 1);
    MapProjection map;
    const Image image = DrawFloorplan(rooms, MapView{}, &map);
    ASSERT_GT(image.width, 0);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 3);

    const oru::pcg::Vec3 player = oru::pcg::LevelBoundingBox::Enclose(rooms).startPosition;
    EXPECT_EQ(PixelAt(image, map, player[0], player[2]), (std::array<std::uint8_t, 3>{30, 80, 230}));

    // The ordinary room behind the start door: wall beside the gap, no wall in it.
    const Room& start = rooms.front();
    const Room& host = start.linkedRooms.front();
    const float x = host.centre[0], z = host.centre[2], w = host.width, d = host.depth;
    float gapX = x, gapZ = z, wallX = x, wallZ = z;
    // The start's door faces the host, so the shared wall is on the host's opposite side. The gap
    // is sampled at that wall's middle and the wall at a quarter of its length plus 1: for a width
    // of 20 that is 6 from the middle, past the gap's half width of 1.5 and short of the corner at
    // 10.
    switch (start.doors.front()) {
    case oru::pcg::PositiveZ: // start lies on the host's -z side
        gapZ = wallZ = z - d / 2, wallX = x + w / 4 + 1.0f;
        break;
    case oru::pcg::NegativeZ:
        gapZ = wallZ = z + d / 2, wallX = x + w / 4 + 1.0f;
        break;
    case oru::pcg::PositiveX:
        gapX = wallX = x - w / 2, wallZ = z + d / 4 + 1.0f;
        break;
    case oru::pcg::NegativeX:
        gapX = wallX = x + w / 2, wallZ = z + d / 4 + 1.0f;
        break;
    }
    EXPECT_TRUE(IsWall(PixelAt(image, map, wallX, wallZ)));
    EXPECT_FALSE(IsWall(PixelAt(image, map, gapX, gapZ)));

    for (const Room& room : rooms) {
        for (const oru::pcg::Target& target : room.targets) {
            EXPECT_EQ(PixelAt(image, map, target.position[0], target.position[2]),
                      (std::array<std::uint8_t, 3>{200, 40, 40}));
        }
    }
}

// Just enough of a JSON reader to tell well-formed text from broken text.
class JsonChecker {
  public:
    explicit JsonChecker(std::string_view input) : text(input) {}
    // Text left after the value makes the input invalid. The position is never reset, so a checker
    // serves for one call.
    bool Valid() { return Value() && (Skip(), position == text.size()); }

  private:
    void Skip()
    {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) {
            ++position;
        }
    }
    // Leading whitespace is consumed even when the character does not match, so a caller can go on
    // to try another.
    bool Eat(char c)
    {
        Skip();
        if (position < text.size() && text[position] == c) {
            ++position;
            return true;
        }
        return false;
    }
    bool String()
    {
        if (!Eat('"')) {
            return false;
        }
        while (position < text.size() && text[position] != '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            position += text[position] == '\\' ? 2 : 1;
        }
        // False when the text ran out before a closing quote, also when a final backslash pushed
        // the position past the end.
        return position++ < text.size();
    }
    bool Number()
    {
        // Accepts any run of these characters, so 1-2 passes, while true, false and null are
        // rejected at their first letter.
        const std::size_t begin = position;
        while (position < text.size() && (std::isdigit(static_cast<unsigned char>(text[position])) ||
                                          std::string_view("+-.eE").find(text[position]) != std::string_view::npos)) {
            ++position;
        }
        return position > begin;
    }
    template <typename Element> bool List(char open, char close, Element element)
    {
        if (!Eat(open)) {
            return false;
        }
        if (Eat(close)) {
            return true;
        }
        // After a comma another element must follow, so [1,] fails, while the empty list has
        // already been accepted.
        do {
            if (!element()) {
                return false;
            }
        } while (Eat(','));
        return Eat(close);
    }
    bool Value()
    {
        Skip();
        if (position >= text.size()) {
            return false;
        }
        switch (text[position]) {
        case '{':
            return List('{', '}', [this] { return String() && Eat(':') && Value(); });
        case '[':
            return List('[', ']', [this] { return Value(); });
        case '"':
            return String();
        default:
            return Number();
        }
    }

    // Not owned: the checked string must outlive the checker.
    std::string_view text;
    std::size_t position = 0;
};

std::size_t Count(const std::string& text, std::string_view what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST(Floorplan, JsonIsWellFormedAndListsEveryRoomOnce)
{
    for (const bool faces : {false, true}) {
        oru::pcg::FloorGeneratorParameter parameter(10, oru::pcg::GridTree);
        parameter.randomSeed = false;
        parameter.seed = 7;
        const oru::pcg::FloorGenerator generator(parameter);
        const std::vector<Room> rooms = generator.GetAllGeometry();
        const std::string json = FloorToJson(rooms, parameter, faces);
        EXPECT_TRUE(JsonChecker(json).Valid()) << json.substr(0, 400);
        // The closing quote and colon are part of the pattern, so longer keys with the same
        // beginning are not counted.
        EXPECT_EQ(Count(json, "\"index\": "), rooms.size());
        EXPECT_NE(json.find("\"seed\": 7,"), std::string::npos);
        EXPECT_EQ(Count(json, "\"linkedRooms\": ["), rooms.size());
        EXPECT_EQ(json.find("\"linkedRooms\": [-1"), std::string::npos) << "a linked room was not found";
        EXPECT_EQ(Count(json, "\"vertices\": ") > 0, faces);
    }
}

} // namespace
} // namespace oru::tools::floorplan
