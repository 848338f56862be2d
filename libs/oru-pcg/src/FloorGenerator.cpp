/*
 * Runs the whole generation in the FloorGenerator constructor: it settles the seed, has
 * LayOutGridFloor build the plan and moves the plan's four parts into members. GetAllGeometry then
 * joins those parts into one flat list.
 */
#include "oru/pcg/FloorGenerator.h"

#include "FloorLayout.h"

namespace oru::pcg {

FloorGeneratorParameter::FloorGeneratorParameter(int ordinaryRooms, FloorLayoutStrategy layoutStrategy)
    : strategy(layoutStrategy), roomCount(ordinaryRooms)
{
}

void FloorGeneratorParameter::SetDimensions(float minimumWidth, float maximumWidth, float minimumDepth,
                                            float maximumDepth, float minimumHeight, float maximumHeight)
{
    minWidth = minimumWidth;
    maxWidth = maximumWidth;
    minDepth = minimumDepth;
    maxDepth = maximumDepth;
    minHeight = minimumHeight;
    maxHeight = maximumHeight;
}

FloorGenerator::FloorGenerator(FloorGeneratorParameter& floorParameter)
    : parameter(floorParameter), rng(floorParameter.randomSeed)
{
    // The RNG has seeded itself from the device if randomSeed is set; otherwise the caller's seed
    // replaces its 0.
    if (!parameter.randomSeed) {
        rng.Seed(parameter.seed);
    }
    // Reporting the seed in use lets a device-seeded floor be built again.
    parameter.seed = rng.GetSeed();
    floorParameter.seed = parameter.seed;

    // Every strategy so far shares the grid; they differ in how its tree grows.
    detail::FloorPlan plan = detail::LayOutGridFloor(parameter, rng);
    startRoom = std::move(plan.start);
    rooms = std::move(plan.ordinary);
    connectors = std::move(plan.corridors);
    goalRoom = std::move(plan.goal);
}

std::vector<Room> FloorGenerator::GetAllGeometry() const
{
    std::vector<Room> all;
    // Target::roomIndex counts places in this order, so it must match the order Finish sets up.
    all.reserve(rooms.size() + connectors.size() + 2);
    all.push_back(startRoom);
    all.insert(all.end(), rooms.begin(), rooms.end());
    all.insert(all.end(), connectors.begin(), connectors.end());
    all.push_back(goalRoom);
    return all;
}

} // namespace oru::pcg
