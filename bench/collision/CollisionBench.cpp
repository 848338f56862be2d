// Costs of the per-frame collision work on a generated level: one movement step's
// test, a whole slow frame of movement, and a shot.
#include "collision/CollisionCategory.h"
#include "collision/CollisionManager.h"
#include "collision/RoomBoxes.h"

#include "oru/pcg/FloorGenerator.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

using namespace oru::quor::Collision;

// Each benchmark builds one of these before its timed loop, so generating the floor and filling
// the collision world stay out of the figures.
struct Level {
    Level()
    {
        oru::pcg::FloorGeneratorParameter parameter(10, oru::pcg::GridTree);
        parameter.SetDimensions(20.0f, 50.0f, 20.0f, 50.0f, 5.0f, 5.0f);
        // A fixed seed gives the same floor on every run, so timings from two builds can be
        // compared.
        parameter.randomSeed = false;
        parameter.seed = 1234;
        rooms = oru::pcg::FloorGenerator(parameter).GetAllGeometry();
        manager.Init();
        // The id runs on across rooms, so no two targets on the floor share one.
        std::int32_t id = 0;
        for (const oru::pcg::Room& room : rooms) {
            AddRoomBoxes(*manager.world, room, boxes);
            for (const oru::pcg::Target& target : room.targets) {
                const glm::vec3 centre(target.position[0], target.position[1], target.position[2]);
                AddTargetBox(*manager.world, centre, glm::vec3(1.0f), id++, boxes);
            }
        }
        const auto& c = rooms.front().centre;
        start = glm::vec3(c[0], 0.0f, c[2]);
    }
    ~Level()
    {
        // The boxes were added to the manager's world, so the list is emptied while that world
        // still exists.
        boxes.clear();
        manager.CleanUp();
    }

    std::vector<oru::pcg::Room> rooms;
    CollisionManager manager;
    CollisionBoxList boxes;
    glm::vec3 start{0.0f};
};

void OneStepTest(benchmark::State& state)
{
    Level level;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.manager.TestStep(level.start, false, true));
    }
    state.counters["boxes"] = static_cast<double>(level.boxes.size());
}
BENCHMARK(OneStepTest);

void SlowFrameIntoAWall(benchmark::State& state)
{
    Level level;
    // At 17.5 units a second, 0.3 seconds asks for a move of 5.25 units. The input is const, so
    // each iteration repeats the same move from the same start.
    const MovementInput input{level.start, {1, 0, 0}, {0, 0, 1}, 17.5f, 0.3f, {.forward = true}, false};
    const StepTest test = [&](const glm::vec3& p) { return level.manager.TestStep(p, false, true); };
    for (auto _ : state) {
        benchmark::DoNotOptimize(MovePlayer(input, test));
    }
}
BENCHMARK(SlowFrameIntoAWall)->Unit(benchmark::kMicrosecond);

void ShotRay(benchmark::State& state)
{
    Level level;
    // Needs a floor of at least two rooms. The ray leaves the second room's centre along +x and
    // ends shotRange units away.
    const auto& c = level.rooms[1].centre;
    const glm::vec3 from(c[0], 0.0f, c[2]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.manager.raycastCallback.Cast(*level.manager.broadphase, from,
                                                                    from + glm::vec3(shotRange, 0, 0), shotMask));
    }
}
BENCHMARK(ShotRay);

} // namespace
