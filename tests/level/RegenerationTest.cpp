// F5 over and over: a replaced level gives back everything it held on the GPU.
#include "LevelRendererFixture.h"

#include "support/ProcessFigures.h"

#include "render/ShadowTransforms.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

namespace {

using namespace oru::quor;
using oru::quor::Testing::LevelRendererTest;
using namespace oru::quor::Testing;
using Renderer::OpenGL::ShaderProgram;

GLuint HighestLevelName()
{
    GLuint highest = 0;
    for (const auto& room : Level::Scene::Instance().rooms) {
        highest = std::max(
            {highest, LevelRendererTest::MapOf(room).Framebuffer(), LevelRendererTest::MapOf(room).DepthMap()});
        for (const auto& mesh : room.meshes) {
            highest = std::max(
                {highest, mesh.Buffers().VertexArray(), mesh.Buffers().Buffer(), mesh.Buffers().IndexBuffer()});
        }
    }
    return highest;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// F5 presses. AddressSanitizer maps fresh pages for every large block, and the
// driver fills the storage of every new shadow map (a memset leads the profile),
// so there a press takes seconds instead of a fraction of one; a quarter of the
// presses still shows anything kept per press.
#if defined(__SANITIZE_ADDRESS__)
constexpr int presses = 24;
#else
constexpr int presses = 100;
#endif

using RegenerationTest = LevelRendererTest;

TEST_F(RegenerationTest, RegenerationsKeepGlObjectsAndProcessMemoryFlat)
{
    // Four floors in turn; each regeneration renders every room's shadow map once,
    // so the maps' storage is really in use.
    const std::array<std::uint32_t, 4> seeds{11, 12, 13, 14};
    const std::uint32_t depthProgram = Parts().shaders.at(ShaderProgram::ShadowsDepth).Id();
    std::map<std::uint32_t, LiveObjects> firstCount;
    const int warmUpPresses = 2 * static_cast<int>(seeds.size());
    double warmResident = 0.0;
    double highestResident = 0.0;
    GLuint highest = 0;
    std::vector<double> regenerationTimes;
    std::vector<double> shadowPassTimes;

    for (int press = 0; press < presses; ++press) {
        const std::uint32_t seed = seeds[static_cast<std::size_t>(press) % seeds.size()];
        Settings::Instance().intSettings[IntSetting::RngSeed] = seed;
        auto start = std::chrono::steady_clock::now();
        renderer->RecreateGeometry();
        glFinish();
        regenerationTimes.push_back(MillisecondsSince(start));
        start = std::chrono::steady_clock::now();
        glViewport(0, 0, Renderer::OpenGL::shadowMapSize, Renderer::OpenGL::shadowMapSize);
        for (auto& room : TheScene().rooms) {
            ShadowPass(room, depthProgram, glm::vec3(0.0f));
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glFinish();
        shadowPassTimes.push_back(MillisecondsSince(start));
        highest = std::max(highest, HighestLevelName());

        const LiveObjects live = CountLiveObjects();
        const double resident = ResidentMegabytes();
        if (press < static_cast<int>(seeds.size())) {
            firstCount[seed] = live;
            std::cout << "seed " << seed << ": " << TheScene().rooms.size() << " rooms, " << live << ", " << resident
                      << " MB resident\n";
        } else {
            EXPECT_EQ(live, firstCount[seed]) << "press " << press << ": " << live;
        }
        // The allocator keeps some freed blocks and reuses them later: the first
        // presses show how high that goes.
        if (press < warmUpPresses) {
            warmResident = std::max(warmResident, resident);
        } else {
            highestResident = std::max(highestResident, resident);
        }
        if (press % 25 == 24 || press == presses - 1) {
            std::cout << "after " << press + 1 << " regenerations: " << live << ", " << resident << " MB resident\n";
        }
    }
    std::cout << "median regeneration " << Median(regenerationTimes) << " ms, median shadow pass of every room "
              << Median(shadowPassTimes) << " ms\n";
    ASSERT_LT(highest, highestCountedName) << "the count must cover every name the levels used";
    std::cout << "highest name used: " << highest << "; highest resident in the first " << warmUpPresses
              << " presses: " << warmResident << " MB, in the rest: " << highestResident << " MB\n";
    // The resident size wanders with what the allocator keeps, by up to a level's
    // shadow maps. Keeping anything per press would add up over the remaining
    // presses to more than one level's maps above the highest of the first ones.
    const double levelMaps = static_cast<double>(TheScene().rooms.size()) * 6.0 * Renderer::OpenGL::shadowMapSize *
                             Renderer::OpenGL::shadowMapSize * sizeof(float) / (1024.0 * 1024.0);
    std::cout << "one level's shadow maps: " << levelMaps << " MB\n";
    EXPECT_LT(highestResident - warmResident, levelMaps);
}

} // namespace
