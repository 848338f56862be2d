#include "render/ShadowMaps.h"

#include "level/Scene.h"
#include "render/RoomPortals.h"
#include "resources/ModelRegistry.h"

#include <GL/glew.h>

#include <algorithm>
#include <bit>
#include <limits>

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

void ShadowMaps::Reset(std::size_t roomCount)
{
    // Made once: the storage is taken here, not in the frame a room first
    // needs it, and a new level reuses it.
    if (pool.empty() && roomCount > 0) {
        pool.resize(shadowMapPoolSize);
        for (Slot& slot : pool) {
            slot.map = ShadowMap::CreateShadowMap();
        }
    }
    for (Slot& slot : pool) {
        slot.room = noMap;
        slot.lastUsed = 0;
        slot.drawn = 0;
        slot.map.content.Forget();
    }
    mapOfRoom.assign(roomCount, noMap);
}

std::size_t ShadowMaps::MapIndexOf(std::size_t room) const
{
    return room < mapOfRoom.size() ? mapOfRoom[room] : noMap;
}

std::size_t ShadowMaps::FreeMap(bool afterDrawing) const
{
    std::size_t best = noMap;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const Slot& slot = pool[i];
        const bool free = slot.lastUsed < frameNumber || (afterDrawing && slot.drawn == frameNumber);
        if (free && (best == noMap || slot.lastUsed < pool[best].lastUsed)) {
            best = i;
        }
    }
    return best;
}

std::size_t ShadowMaps::ClaimMap(std::size_t room)
{
    std::size_t map = FreeMap(true);
    if (map == noMap) {
        map = 0;
        for (std::size_t i = 1; i < pool.size(); ++i) {
            map = pool[i].lastUsed < pool[map].lastUsed ? i : map;
        }
    }
    Give(map, room);
    return map;
}

std::size_t ShadowMaps::TakeMap(std::size_t room)
{
    std::size_t map = MapIndexOf(room);
    if (map == noMap) {
        map = FreeMap(false);
        if (map != noMap) {
            Give(map, room);
        }
    }
    return map;
}

ShadowMaps::Slot& ShadowMaps::Give(std::size_t map, std::size_t room)
{
    Slot& slot = pool[map];
    if (slot.room < mapOfRoom.size()) {
        mapOfRoom[slot.room] = noMap;
    }
    // What the map holds is the last room's: the new one renders it whole.
    slot.map.content.Forget();
    slot.room = room;
    slot.lastUsed = frameNumber;
    slot.drawn = 0;
    if (mapOfRoom.size() <= room) {
        mapOfRoom.resize(room + 1, noMap);
    }
    mapOfRoom[room] = map;
    return slot;
}

ShadowMap& ShadowMaps::At(std::size_t room)
{
    if (pool.empty()) {
        Reset(std::max(mapOfRoom.size(), room + 1));
    }
    std::size_t map = MapIndexOf(room);
    if (map == noMap) {
        map = ClaimMap(room);
    }
    pool[map].lastUsed = frameNumber;
    return pool[map].map;
}

void ShadowMaps::ForgetContents()
{
    for (Slot& slot : pool) {
        slot.map.content.Forget();
    }
}

void ShadowMaps::RenderRoom(std::size_t room, std::uint32_t program, const glm::vec3& offset,
                            const ShadowMapUpdate& update, std::uint32_t faceProgram)
{
    const Settings& settings = Settings::Instance();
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
    At(index).Render(
        program, room.lights.front().position + offset, nearPlane, farPlane, update, faceProgram,
        [&room](std::uint32_t current, const ShadowPassArea& area) { DrawRoomDepth(room, current, area); });
}

void ShadowMaps::RenderInView(std::size_t index, Slot& slot, const FrameState& frame, const RoomPortals& portals,
                              bool everyMap)
{
    const Level::SceneRoom& room = Level::Scene::Instance().rooms[index];
    const glm::vec3 offset = LightOffset(frame);
    const glm::vec3 lightPos = room.lights.front().position + offset;
    ShadowMapUpdate update = ShadowMapUpdate::Everything();
    if (!everyMap) {
        // Of a map only the regions of the faces that show a change are
        // rendered again, and of those only the ones whose shadow the view takes in.
        update = slot.map.content.Changes(room, lightPos, frame.nearPlane, frame.farPlane);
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
    slot.map.content.Record(room, lightPos, frame.nearPlane, frame.farPlane, update.faces);
    ++frameCounts.maps;
    frameCounts.faces += static_cast<std::size_t>(std::popcount(update.faces));
}

ShadowMaps::PassCounts ShadowMaps::RenderFrame(const FrameState& frame, std::uint32_t program,
                                               std::uint32_t faceProgram, const std::vector<std::uint8_t>& roomsInView,
                                               const std::vector<std::size_t>& drawOrder, const RoomPortals& portals,
                                               bool everyMap)
{
    ++frameNumber;
    frameCounts = {};
    depthProgram = program;
    faceDepthProgram = faceProgram;
    if (frame.shadowMode == 0 || pool.empty()) {
        return frameCounts;
    }
    glViewport(0, 0, shadowMapSize, shadowMapSize);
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
        if (kept++ == pool.size()) {
            break;
        }
        const std::size_t map = MapIndexOf(room);
        if (map != noMap) {
            pool[map].lastUsed = frameNumber;
        }
    }
    // A room's map is only read while drawing that room: an unseen room's map
    // can wait until the room comes into view. Rooms beyond the pool, nearest
    // last, get theirs in the scene pass.
    for (const std::size_t room : drawOrder) {
        if (!needed(room)) {
            continue;
        }
        const std::size_t map = TakeMap(room);
        if (map == noMap) {
            continue;
        }
        RenderInView(room, pool[map], frame, portals, everyMap);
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
    lookAhead.resize(std::min(lookAhead.size(), pool.size() - std::min(pool.size(), litInView)));
    // The rooms that hold a map keep it before a nearer one takes one.
    for (const std::size_t room : lookAhead) {
        const std::size_t map = MapIndexOf(room);
        if (map != noMap) {
            pool[map].lastUsed = frameNumber;
        }
    }
    // First the faces of the rooms in view that the view has not yet turned
    // to, nearest first, then the rooms ahead.
    ahead.clear();
    for (const std::size_t room : drawOrder) {
        if (inView(room) && MapIndexOf(room) != noMap && Lit(room)) {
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
        const std::size_t map = TakeMap(room);
        if (map == noMap) {
            break;
        }
        ShadowMapUpdate update;
        update.faces = pool[map].map.content.MissingFaces();
        budget -= RenderAhead(room, pool[map], update, budget, frame);
    }
    // Then, by turns, what moved since in the faces the view does not show, so
    // a face that comes into view has only a frame's motion to catch up on.
    ahead.erase(
        std::remove_if(ahead.begin(), ahead.end(), [this](std::size_t room) { return MapIndexOf(room) == noMap; }),
        ahead.end());
    std::stable_sort(ahead.begin(), ahead.end(), [this](std::size_t a, std::size_t b) {
        return pool[MapIndexOf(a)].refreshed < pool[MapIndexOf(b)].refreshed;
    });
    const auto& rooms = Level::Scene::Instance().rooms;
    const glm::vec3 offset = LightOffset(frame);
    for (const std::size_t room : ahead) {
        if (budget == 0) {
            break;
        }
        Slot& slot = pool[MapIndexOf(room)];
        const glm::vec3 lightPos = rooms[room].lights.front().position + offset;
        budget -=
            RenderAhead(room, slot, slot.map.content.Changes(rooms[room], lightPos, frame.nearPlane, frame.farPlane),
                        budget, frame);
        slot.refreshed = frameNumber;
    }
}

std::uint32_t ShadowMaps::RenderAhead(std::size_t index, Slot& slot, ShadowMapUpdate update, std::uint32_t budget,
                                      const FrameState& frame)
{
    // From where the last turn stopped, so every face gets its turn.
    std::uint32_t taken = 0;
    std::uint32_t count = 0;
    for (std::uint32_t step = 0; step < 6 && count < budget; ++step) {
        const std::uint32_t face = (slot.nextFace + step) % 6;
        if ((update.faces & (1u << face)) != 0) {
            taken |= 1u << face;
            ++count;
            slot.nextFace = (face + 1) % 6;
        }
    }
    if (taken == 0) {
        return 0;
    }
    update.faces = taken;
    const Level::SceneRoom& room = Level::Scene::Instance().rooms[index];
    const glm::vec3 offset = LightOffset(frame);
    RenderRoom(index, depthProgram, offset, frame.nearPlane, frame.farPlane, update, faceDepthProgram);
    slot.map.content.Record(room, room.lights.front().position + offset, frame.nearPlane, frame.farPlane, taken);
    frameCounts.preparedFaces += count;
    return count;
}

std::uint32_t ShadowMaps::DepthMapFor(std::size_t room, const FrameState& frame, const RoomPortals& portals,
                                      bool everyMap)
{
    if (pool.empty()) {
        return 0;
    }
    std::size_t map = MapIndexOf(room);
    if (map == noMap && frame.shadowMode != 0 && Lit(room)) {
        map = ClaimMap(room);
        Slot& slot = pool[map];
        GLint framebuffer = 0;
        GLint viewport[4] = {};
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glViewport(0, 0, shadowMapSize, shadowMapSize);
        RenderInView(room, slot, frame, portals, everyMap);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    if (map == noMap) {
        // Nothing reads the shadows of an unlit room or of a frame without them;
        // any cube map keeps the sampler's unit of its own type.
        return pool.front().map.shadowDepthMap;
    }
    pool[map].drawn = frameNumber;
    return pool[map].map.shadowDepthMap;
}

void DrawRoomDepth(const Level::SceneRoom& room, std::uint32_t program, const ShadowPassArea& area)
{
    // The walls are a handful of triangles: clipping them costs less than
    // testing them.
    for (const Resources::Mesh& mesh : room.meshes) {
        DrawDepthOnly(mesh);
    }
    // Targets join the map once their models are loaded (a valid handle), as
    // their simplified stand-ins: a model is thousands of triangles, and each
    // costs the software rasterizer's one vertex thread about as much as a
    // hundred texels. Left out where it cannot reach the area.
    auto& registry = Resources::ModelRegistry::Instance();
    for (const Collision::SceneTarget& target : room.sceneTargets) {
        if (target.modelHandle < 0) {
            continue;
        }
        const Resources::Model& model = registry.Get(static_cast<std::uint32_t>(target.modelHandle));
        const glm::mat4 modelMatrix = Level::TargetModelMatrix(target, model.scale);
        glm::vec3 low(std::numeric_limits<float>::infinity());
        glm::vec3 high(-std::numeric_limits<float>::infinity());
        GrowByModelBounds(modelMatrix, model, low, high);
        if (!area.Reaches(low, high)) {
            continue;
        }
        SetShadowModelMatrix(program, modelMatrix);
        if (!model.shadowCaster.Empty()) {
            model.shadowCaster.Draw(Mirrors(modelMatrix));
            continue;
        }
        for (const Resources::Mesh& mesh : model.meshes) {
            DrawDepthOnly(mesh);
        }
    }
}

} // namespace oru::quor::Renderer::OpenGL
