/*
 * Times how long a floor takes to build at 10, 100 and 1000 ordinary rooms, first alone and then
 * with the faces of its rooms. Both benchmarks build their parameters through one helper and count
 * seeds up from 1, so they step through the same inputs. Each also fits its times to linear
 * growth.
 */
#include "oru/pcg/FloorGenerator.h"

#include <benchmark/benchmark.h>

namespace {

oru::pcg::FloorGeneratorParameter GameParameter(int ordinaryRooms, std::uint32_t seed)
{
    oru::pcg::FloorGeneratorParameter parameter(ordinaryRooms, oru::pcg::GridTree);
    parameter.SetDimensions(oru::pcg::defaultMinWidth, oru::pcg::defaultMaxWidth, oru::pcg::defaultMinDepth,
                            oru::pcg::defaultMaxDepth, oru::pcg::defaultRoomHeight, oru::pcg::defaultRoomHeight);
    parameter.randomSeed = false;
    parameter.seed = seed;
    return parameter;
}

// Generation alone, as the game's start-up and F5 run it. Seeds vary so no one layout decides.
void GenerateFloor(benchmark::State& state)
{
    const auto rooms = static_cast<int>(state.range(0));
    std::uint32_t seed = 1;
    for (auto _ : state) {
        // The seed is local, so each call starts again at 1; building the parameter is part of the
        // measured time.
        auto parameter = GameParameter(rooms, seed++);
        oru::pcg::FloorGenerator generator(parameter);
        benchmark::DoNotOptimize(generator);
    }
    state.SetComplexityN(state.range(0));
    // kIsRate divides by elapsed seconds: 100 rooms over 5000 iterations gives 500000, so 2
    // seconds would show 250000 rooms/s.
    state.counters["rooms/s"] = benchmark::Counter(static_cast<double>(rooms) * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(GenerateFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

// Everything the game asks of the library for one floor: generation, the room list and every face.
void GenerateFloorWithFaces(benchmark::State& state)
{
    const auto rooms = static_cast<int>(state.range(0));
    std::uint32_t seed = 1;
    for (auto _ : state) {
        auto parameter = GameParameter(rooms, seed++);
        const oru::pcg::FloorGenerator generator(parameter);
        std::size_t faces = 0;
        for (const oru::pcg::Room& room : generator.GetAllGeometry()) {
            faces += room.GenerateGeometry3D().size();
        }
        // Using the sum keeps the compiler from dropping the face work as unused.
        benchmark::DoNotOptimize(faces);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GenerateFloorWithFaces)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
