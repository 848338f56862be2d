/*
 * Turns a floor into JSON by appending to a single string. JsonWriter formats the values, while
 * the functions around it write the brackets, commas and line breaks by hand, so the order of the
 * calls is the layout of the output. FloorToJson writes the request, start and bounds, then hands
 * each room to WriteRoom, which calls WriteFaces when faces are wanted.
 */
#include "FloorJson.h"

#include "oru/pcg/LevelBoundingBox.h"

#include <array>
#include <charconv>

namespace oru::tools::floorplan {

namespace {

using oru::pcg::Room;
using oru::pcg::Vec3;

// Keeps no track of nesting or of commas: callers append those to text themselves, and a new field
// needs its own separator before its Key.
class JsonWriter {
  public:
    std::string text;

    void Number(float value)
    {
        // Without a precision, to_chars gives the shortest digits that read back as the same
        // float, whatever the locale: 0.1f becomes 0.1. The value must be finite, as JSON has no
        // number for infinity or NaN.
        std::array<char, 32> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        // to_chars adds no terminating zero, so the end of the digits comes from result.ptr.
        text.append(buffer.data(), result.ptr);
    }
    // Callers cast other integer types to long long, because a plain int would be ambiguous
    // between this overload and the float one.
    void Number(long long value) { text += std::to_string(value); }
    void Vector(const Vec3& v)
    {
        text += '[';
        for (std::size_t i = 0; i < 3; ++i) {
            if (i > 0) {
                text += ", ";
            }
            Number(v[i]);
        }
        text += ']';
    }
    // Asset paths and fixed names only: nothing that needs escaping beyond quotes and backslashes.
    void String(std::string_view value)
    {
        text += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                text += '\\';
            }
            text += c;
        }
        text += '"';
    }
    void Key(std::string_view key)
    {
        String(key);
        text += ": ";
    }
};

const char* TypeName(std::int32_t type)
{
    // The position in this list is the room type's numeric value, so the order matters. A value
    // outside 0 to 3 gives "unknown", and WriteRoom still writes the number itself beside it.
    static constexpr std::array<const char*, 4> names{"ordinary", "corridor", "start", "goal"};
    return type >= 0 && type < 4 ? names[static_cast<std::size_t>(type)] : "unknown";
}

// Finds a linked room's place in the list by its centre. The comparison is exact, so the link must
// carry the very same floats; the first match wins, and -1 means that no room has this centre.
long long IndexOf(const std::vector<Room>& rooms, const Vec3& centre)
{
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].centre == centre) {
            return static_cast<long long>(i);
        }
    }
    return -1;
}

void WriteFaces(JsonWriter& json, const Room& room)
{
    // Starts with a comma because it continues the room's object, right after the targets.
    json.text += ",\n      \"faces\": [";
    // The geometry is generated here on each call, so leaving the faces out also saves that work.
    const std::vector<oru::pcg::Face> faces = room.GenerateGeometry3D();
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const oru::pcg::Face& face = faces[f];
        json.text += f == 0 ? "\n        {" : ",\n        {";
        json.Key("surface");
        json.Number(static_cast<long long>(face.surface));
        json.text += ", ";
        json.Key("diffuse");
        json.String(face.diffuseTexture);
        json.text += ", ";
        json.Key("normalMap");
        json.String(face.normalMap);
        json.text += ", ";
        json.Key("colour");
        json.Vector(face.colour);
        json.text += ", ";
        json.Key("vertices");
        json.text += '[';
        // The vertices go out as one flat list, without a stride: a reader has to know how many
        // floats make up a vertex.
        for (std::size_t i = 0; i < face.vertices.size(); ++i) {
            if (i > 0) {
                json.text += ", ";
            }
            json.Number(face.vertices[i]);
        }
        json.text += "]}";
    }
    json.text += "]";
}

// Takes the whole list and not just one room, because IndexOf has to search it for the linked
// rooms.
void WriteRoom(JsonWriter& json, const std::vector<Room>& rooms, std::size_t index, bool withFaces)
{
    const Room& room = rooms[index];
    json.text += "    {";
    json.Key("index");
    json.Number(static_cast<long long>(index));
    json.text += ", ";
    json.Key("type");
    json.Number(static_cast<long long>(room.type));
    json.text += ", ";
    json.Key("typeName");
    json.String(TypeName(room.type));
    json.text += ",\n      ";
    json.Key("centre");
    json.Vector(room.centre);
    json.text += ", ";
    json.Key("width");
    json.Number(room.width);
    json.text += ", ";
    json.Key("depth");
    json.Number(room.depth);
    json.text += ", ";
    json.Key("height");
    json.Number(room.height);
    json.text += ",\n      ";
    json.Key("doors");
    json.text += '[';
    for (std::size_t i = 0; i < room.doors.size(); ++i) {
        // The separator goes before every element but the first, so an empty list comes out as []
        // and no comma trails.
        json.text += i == 0 ? "" : ", ";
        json.Number(static_cast<long long>(room.doors[i]));
    }
    json.text += "], ";
    json.Key("linkedRooms");
    json.text += '[';
    for (std::size_t i = 0; i < room.linkedRooms.size(); ++i) {
        json.text += i == 0 ? "" : ", ";
        json.Number(IndexOf(rooms, room.linkedRooms[i].centre));
    }
    json.text += "], ";
    json.Key("linkedCentres");
    json.text += '[';
    // Runs in the same order as the loop above, so entry i here is the centre of entry i in
    // linkedRooms, and still identifies the link when its index is -1.
    for (std::size_t i = 0; i < room.linkedRooms.size(); ++i) {
        json.text += i == 0 ? "" : ", ";
        json.Vector(room.linkedRooms[i].centre);
    }
    json.text += "],\n      ";
    json.Key("targets");
    json.text += '[';
    for (std::size_t i = 0; i < room.targets.size(); ++i) {
        const oru::pcg::Target& target = room.targets[i];
        json.text += i == 0 ? "" : ", ";
        json.text += '{';
        json.Key("position");
        json.Vector(target.position);
        json.text += ", ";
        json.Key("axis");
        json.Number(static_cast<long long>(target.axis));
        json.text += ", ";
        json.Key("direction");
        json.Vector(target.movement.direction);
        json.text += ", ";
        json.Key("speed");
        json.Number(target.movement.speed);
        json.text += '}';
    }
    json.text += ']';
    if (withFaces) {
        WriteFaces(json, room);
    }
    json.text += '}';
}

} // namespace

std::string FloorToJson(const std::vector<Room>& rooms, const oru::pcg::FloorGeneratorParameter& parameter,
                        bool withFaces)
{
    JsonWriter json;
    json.text += "{\n  ";
    json.Key("seed");
    json.Number(static_cast<long long>(parameter.seed));
    json.text += ", ";
    json.Key("strategy");
    json.Number(static_cast<long long>(parameter.strategy));
    json.text += ", ";
    json.Key("ordinaryRooms");
    json.Number(static_cast<long long>(parameter.roomCount));
    json.text += ",\n  ";
    // One call supplies both the start position and the bounds written further down.
    const oru::pcg::LevelBoundingBox bounds = oru::pcg::LevelBoundingBox::Enclose(rooms);
    json.Key("start");
    json.text += '{';
    json.Key("position");
    json.Vector(bounds.startPosition);
    json.text += ", ";
    // The camera's yaw for the first door: 0 looks along +x, 90 along +z.
    long long yaw = 0;
    // Both checks must come before the switch, since front() on an empty vector is undefined.
    // Without a room or a door the yaw stays 0.
    if (!rooms.empty() && !rooms.front().doors.empty()) {
        switch (rooms.front().doors.front()) {
        case oru::pcg::PositiveZ:
            yaw = 90;
            break;
        case oru::pcg::NegativeZ:
            yaw = 270;
            break;
        case oru::pcg::NegativeX:
            yaw = 180;
            break;
        // PositiveX lands here and keeps yaw 0, which already looks along +x.
        default:
            break;
        }
    }
    json.Key("yaw");
    json.Number(yaw);
    json.text += "},\n  ";
    json.Key("bounds");
    json.text += '{';
    json.Key("minimum");
    json.Vector(bounds.minimum);
    json.text += ", ";
    json.Key("maximum");
    json.Vector(bounds.maximum);
    json.text += "},\n  ";
    json.Key("rooms");
    json.text += "[\n";
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        WriteRoom(json, rooms, i, withFaces);
        // With three rooms, a comma follows rooms 0 and 1, and only a line break follows room 2.
        json.text += i + 1 < rooms.size() ? ",\n" : "\n";
    }
    json.text += "  ]\n}\n";
    return json.text;
}

} // namespace oru::tools::floorplan
