#include "render/ShadowMaps.h"

#include "level/Scene.h"
#include "render/RoomBounds.h"
#include "render/RoomDepthDrawing.h"
#include "render/RoomPortals.h"
#include "render/ScreenTarget.h"

#include <algorithm>
#include <bit>

namespace oru::quor::Renderer::OpenGL {

namespace {

bool Lit(std::size_t room)
{
    const auto& rooms = Level::Scene::Instance().rooms;
    return room < rooms.size() && !rooms[room].lights.empty();
}

// How far the frame's animated lights stand from their places, along the floor.
glm::vec3 LightOffset(const FrameState& frame)
{
    return {frame.lightOffset.x, 0.0f, frame.lightOffset.z};
}

} // namespace

bool ShadowMaps::WallsInMap(const Level::SceneRoom& room, const glm::vec3& lightPos) const
{
    return WallsCastShadows(room.room, lightPos, depthView);
}

ShadowMaps::AheadState& ShadowMaps::Ahead(std::size_t map)
{
    if (aheadStates.size() < pool.Count()) {
        aheadStates.resize(pool.Count());
    }
    return aheadStates[map];
}

void ShadowMaps::RenderRoom(std::size_t room, std::uint32_t program, const glm::vec3& offset,
                            const ShadowMapUpdate& update, std::uint32_t faceProgram)
{
    const Settings& settings = Settings::Instance();
    depthView = settings.shadowMode == 3;
    RenderRoom(room, program, offset, settings.floatSettings.at(FloatSetting::NearPlane),
               settings.floatSettings.at(FloatSetting::FarPlane), update, faceProgram);
}

void ShadowMaps::RenderRoom(std::size_t index, std::uint32_t program, const glm::vec3& offset, float nearPlane,
                            float farPlane, const ShadowMapUpdate& update, std::uint32_t faceProgram)
{
    const Level::SceneRoom& room = Level::Scene::Instance().rooms.at(index);
    if (room.lights.empty() || update.Nothing()) {
        return;
    }
    const glm::vec3 lightPos = room.lights.front().position + offset;
    const bool walls = WallsInMap(room, lightPos);
    At(index).Render(program, lightPos, nearPlane, farPlane, update, faceProgram,
                     [&room, walls](std::uint32_t current, const ShadowPassArea& area) {
                         DrawRoomDepth(room, current, area, walls);
                     });
}

void ShadowMaps::RenderInView(std::size_t index, std::size_t map, const FrameState& frame, const RoomPortals& portals,
                              bool everyMap)
{
    ShadowMapContent& content = pool.Map(map).content;
    const Level::SceneRoom& room = Level::Scene::Instance().rooms[index];
    const glm::vec3 offset = LightOffset(frame);
    const glm::vec3 lightPos = room.lights.front().position + offset;
    const bool walls = WallsInMap(room, lightPos);
    ShadowMapUpdate update = ShadowMapUpdate::Everything();
    if (!everyMap) {
        // Of a map only the regions of the faces that show a change are
        // rendered again, and of those only the ones whose shadow the view takes in.
        update = content.Changes(room, lightPos, frame.nearPlane, frame.farPlane, walls);
        glm::vec3 low;
        glm::vec3 high;
        RoomDrawBounds(room, low, high);
        // Through a door far off, only the part of the room the door shows.
        const ViewFrustum view(portals.NarrowedViewProjection(index, frame.projection * frame.view));
        update.faces &= FacesShadowingTheView(update, lightPos, frame.nearPlane, frame.farPlane, low, high, view);
    }
    if (update.Nothing()) {
        return;
    }
    RenderRoom(index, depthProgram, offset, frame.nearPlane, frame.farPlane, update, faceDepthProgram);
    content.Record(room, lightPos, frame.nearPlane, frame.farPlane, walls, update.faces);
    ++frameCounts.maps;
    frameCounts.faces += static_cast<std::size_t>(std::popcount(update.faces));
}

ShadowMaps::PassCounts ShadowMaps::RenderFrame(const FrameState& frame, std::uint32_t program,
                                               std::uint32_t faceProgram, const std::vector<std::uint8_t>& roomsInView,
                                               const std::vector<std::size_t>& drawOrder, const RoomPortals& portals,
                                               bool everyMap)
{
    pool.BeginFrame();
    frameCounts = {};
    depthView = frame.shadowMode == 3;
    depthProgram = program;
    faceDepthProgram = faceProgram;
    if (frame.shadowMode == 0 || pool.Count() == 0) {
        return frameCounts;
    }
    const auto needed = [&](std::size_t room) {
        return Lit(room) && (everyMap || (room < roomsInView.size() && roomsInView[room] != 0));
    };
    // The maps of the rooms in view are theirs for the frame, before any room
    // takes a map; of more rooms than maps, the nearest ones, drawn first, so
    // the rest can take the maps the scene pass is done with.
    std::size_t kept = 0;
    for (const std::size_t room : drawOrder) {
        if (!needed(room)) {
            continue;
        }
        if (kept++ == pool.Count()) {
            break;
        }
        const std::size_t map = pool.MapIndexOf(room);
        if (map != noMap) {
            pool.Keep(map);
        }
    }
    // A room's map is only read while drawing that room: an unseen room's map
    // can wait until the room comes into view. Rooms beyond the pool, nearest
    // last, get theirs in the scene pass.
    for (const std::size_t room : drawOrder) {
        if (!needed(room)) {
            continue;
        }
        const std::size_t map = pool.TakeMap(room);
        if (map == noMap) {
            continue;
        }
        RenderInView(room, map, frame, portals, everyMap);
    }
    if (!everyMap) {
        PrepareAhead(frame, roomsInView, drawOrder, portals);
    }
    return frameCounts;
}

void ShadowMaps::PrepareAhead(const FrameState& frame, const std::vector<std::uint8_t>& roomsInView,
                              const std::vector<std::size_t>& drawOrder, const RoomPortals& portals)
{
    const auto inView = [&roomsInView](std::size_t room) {
        return room < roomsInView.size() && roomsInView[room] != 0;
    };
    // The rooms that can come into view next: one door beyond the view, then
    // those a turn of the head would show, nearest first. A player who turns
    // round in a dead end may face a whole line of rooms at once.
    portals.RoomsBeyondView(frame.eye, roomsInView, beyondView);
    inSight.resize(roomsInView.size());
    portals.FindRoomsInSight(frame.eye, inSight);
    lookAhead.clear();
    for (const std::size_t room : beyondView) {
        if (Lit(room)) {
            lookAhead.push_back(room);
        }
    }
    for (const std::size_t room : drawOrder) {
        if (room < inSight.size() && inSight[room] != 0 && !inView(room) && Lit(room) &&
            std::find(beyondView.begin(), beyondView.end(), room) == beyondView.end()) {
            lookAhead.push_back(room);
        }
    }
    // As many as the maps the rooms in view leave, so the rooms of the list
    // never take each other's maps frame after frame.
    const auto litInView = static_cast<std::size_t>(
        std::count_if(drawOrder.begin(), drawOrder.end(), [&](std::size_t room) { return inView(room) && Lit(room); }));
    lookAhead.resize(std::min(lookAhead.size(), pool.Count() - std::min(pool.Count(), litInView)));
    // The rooms that hold a map keep it before a nearer one takes one.
    for (const std::size_t room : lookAhead) {
        const std::size_t map = pool.MapIndexOf(room);
        if (map != noMap) {
            pool.Keep(map);
        }
    }
    // First the faces of the rooms in view that the view has not yet turned
    // to, nearest first, then the rooms ahead.
    ahead.clear();
    for (const std::size_t room : drawOrder) {
        if (inView(room) && pool.MapIndexOf(room) != noMap && Lit(room)) {
            ahead.push_back(room);
        }
    }
    // Every room of the list is lit.
    ahead.insert(ahead.end(), lookAhead.begin(), lookAhead.end());
    std::uint32_t budget = preparedFacesPerFrame;
    for (const std::size_t room : ahead) {
        if (budget == 0) {
            break;
        }
        const std::size_t map = pool.TakeMap(room);
        if (map == noMap) {
            break;
        }
        ShadowMapUpdate update;
        update.faces = pool.Map(map).content.MissingFaces();
        budget -= RenderAhead(room, map, update, budget, frame);
    }
    // Then, by turns, what moved since in the faces the view does not show, so
    // a face that comes into view has only a frame's motion to catch up on.
    ahead.erase(
        std::remove_if(ahead.begin(), ahead.end(), [this](std::size_t room) { return pool.MapIndexOf(room) == noMap; }),
        ahead.end());
    std::stable_sort(ahead.begin(), ahead.end(), [this](std::size_t a, std::size_t b) {
        return Ahead(pool.MapIndexOf(a)).refreshed < Ahead(pool.MapIndexOf(b)).refreshed;
    });
    const auto& rooms = Level::Scene::Instance().rooms;
    const glm::vec3 offset = LightOffset(frame);
    for (const std::size_t room : ahead) {
        if (budget == 0) {
            break;
        }
        const std::size_t map = pool.MapIndexOf(room);
        const glm::vec3 lightPos = rooms[room].lights.front().position + offset;
        budget -= RenderAhead(room, map,
                              pool.Map(map).content.Changes(rooms[room], lightPos, frame.nearPlane, frame.farPlane,
                                                            WallsInMap(rooms[room], lightPos)),
                              budget, frame);
        Ahead(map).refreshed = pool.FrameNumber();
    }
}

std::uint32_t ShadowMaps::RenderAhead(std::size_t index, std::size_t map, ShadowMapUpdate update, std::uint32_t budget,
                                      const FrameState& frame)
{
    AheadState& state = Ahead(map);
    // From where the last turn stopped, so every face gets its turn.
    std::uint32_t taken = 0;
    std::uint32_t count = 0;
    for (std::uint32_t step = 0; step < 6 && count < budget; ++step) {
        const std::uint32_t face = (state.nextFace + step) % 6;
        if ((update.faces & (1u << face)) != 0) {
            taken |= 1u << face;
            ++count;
            state.nextFace = (face + 1) % 6;
        }
    }
    if (taken == 0) {
        return 0;
    }
    update.faces = taken;
    const Level::SceneRoom& room = Level::Scene::Instance().rooms[index];
    const glm::vec3 offset = LightOffset(frame);
    RenderRoom(index, depthProgram, offset, frame.nearPlane, frame.farPlane, update, faceDepthProgram);
    const glm::vec3 lightPos = room.lights.front().position + offset;
    pool.Map(map).content.Record(room, lightPos, frame.nearPlane, frame.farPlane, WallsInMap(room, lightPos), taken);
    frameCounts.preparedFaces += count;
    return count;
}

std::size_t ShadowMaps::RenderLateMap(std::size_t room, const FrameState& frame, const RoomPortals& portals,
                                      bool everyMap)
{
    const std::size_t map = pool.ClaimMap(room);
    RenderInView(room, map, frame, portals, everyMap);
    return map;
}

std::uint32_t ShadowMaps::DepthMapFor(std::size_t room, const FrameState& frame, const RoomPortals& portals,
                                      bool everyMap, const ScreenTarget& scenePass)
{
    if (pool.Count() == 0) {
        return 0;
    }
    std::size_t map = pool.MapIndexOf(room);
    if (map == noMap && frame.shadowMode != 0 && Lit(room)) {
        // The map renders into its own framebuffer and viewport; the scene
        // pass then goes on where it was.
        map = RenderLateMap(room, frame, portals, everyMap);
        scenePass.Resume();
    }
    if (map == noMap) {
        // Nothing reads the shadows of an unlit room or of a frame without them;
        // any cube map keeps the sampler's unit of its own type.
        return pool.Map(0).DepthMap();
    }
    pool.MarkDrawn(map);
    return pool.Map(map).DepthMap();
}

} // namespace oru::quor::Renderer::OpenGL
