// The soft shadows' one filtered comparison must give the picture of the four
// taps it replaced (kept in reference/ as they were): the same rooms from
// their corners and doors, both drawn the literal way with the general
// lighting programs, the reference's swapped into the program table.
#include "level/LevelRendererFixture.h"
#include "support/FloorRoute.h"
#include "support/PictureDifference.h"
#include "support/ScenePictures.h"

#include "world/Camera.h"
#include "render/ShadowMaps.h"
#include "tools/AssetPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace oru::quor;
using oru::quor::Testing::LevelRendererTest;

const std::filesystem::path referenceFolder = QUORAX_SOFT_SHADOW_REFERENCE;
// A picture's mean difference, in levels of 255, beyond which the shadows
// clearly show in it.
constexpr double shadowsSeen = 0.4;

// Where the eye stands and the point it looks at.
struct Pose {
    glm::vec3 eye;
    glm::vec3 point;
};

class SoftShadowLookTest : public LevelRendererTest {
  protected:
    void SetUp() override
    {
        LevelRendererTest::SetUp();
        Settings::Instance().renderToggles[RenderToggle::FreeFly] = true;
        renderer->SetFrameInput([] { return 0.5; }, [](oru::quor::World::Action) { return false; });
        Parts().probes.renderEveryShadowMap = true;
        BuildLevel(1234);
        Parts().InitCamera();
    }

    void TearDown() override
    {
        renderer->SetFrameInput(nullptr, nullptr);
        Parts().probes.renderEveryShadowMap = false;
        LevelRendererTest::TearDown();
    }

    // In rooms with targets, from the centre and two steps to either side,
    // looking at the floor where the first target's shadow falls (beyond the
    // target, away from the room's light): walls, floor, the target and the
    // edges of its shadow.
    static std::vector<Pose> Poses()
    {
        std::vector<Pose> poses;
        for (const Level::SceneRoom& room : TheScene().rooms) {
            if (room.sceneTargets.empty() || room.lights.empty() || poses.size() >= 18) {
                continue;
            }
            const glm::vec3 target = room.sceneTargets.front().drawPosition;
            glm::vec3 away = target - room.lights.front().position;
            away.y = 0.0f;
            const float floorY = room.room.centre[1] - room.room.height / 2.0f;
            const glm::vec3 shadow = glm::vec3(target.x, floorY, target.z) + 1.5f * glm::normalize(away);
            const glm::vec3 centre = Testing::EyeAtCentre(room.room);
            const glm::vec3 side = 2.0f * glm::normalize(glm::vec3(-away.z, 0.0f, away.x));
            for (const glm::vec3& eye : {centre, centre + side, centre - side}) {
                poses.push_back({eye, shadow});
            }
        }
        return poses;
    }

    static std::vector<Testing::RgbPicture> Render(std::uint32_t shadowMode)
    {
        Settings::Instance().shadowMode = shadowMode;
        std::vector<Testing::RgbPicture> pictures;
        for (const Pose& pose : Poses()) {
            Testing::LookAt(*renderer, pose.eye, pose.point);
            renderer->RenderFrame();
            const Testing::ScenePicture shown = Testing::ReadScenePicture(*renderer);
            pictures.push_back({shown.width, shown.height, shown.rgb});
        }
        return pictures;
    }

    // The lighting programs of the table built from the reference sources for
    // as long as the object lives.
    class ReferencePrograms {
      public:
        ReferencePrograms()
        {
            Swap(Renderer::OpenGL::ShaderProgram::Basic, "basic-four-taps.fs.glsl");
            Swap(Renderer::OpenGL::ShaderProgram::MaterialMaps, "MaterialMaps-four-taps.fs.glsl");
        }
        ~ReferencePrograms()
        {
            for (auto& [key, program] : kept) {
                Parts().shaders.insert_or_assign(key, std::move(program));
            }
        }
        ReferencePrograms(const ReferencePrograms&) = delete;
        ReferencePrograms& operator=(const ReferencePrograms&) = delete;

      private:
        void Swap(Renderer::OpenGL::ShaderProgram key, const char* fragment)
        {
            Resources::Shader reference(GetAssetPath("Shader/OpenGL/PhongShading/basic.vs.glsl"),
                                        (referenceFolder / fragment).string(), std::string(), std::string());
            ASSERT_TRUE(reference.Linked()) << fragment;
            kept.emplace_back(key, std::move(Parts().shaders.at(key)));
            Parts().shaders.insert_or_assign(key, std::move(reference));
        }

        std::vector<std::pair<Renderer::OpenGL::ShaderProgram, Resources::Shader>> kept;
    };
};

TEST_F(SoftShadowLookTest, OneFilteredComparisonLooksLikeTheFourTaps)
{
    const std::vector<Testing::RgbPicture> filtered = Render(2);
    const std::vector<Testing::RgbPicture> unshadowed = Render(0);
    std::vector<Testing::RgbPicture> fourTaps;
    {
        const ReferencePrograms reference;
        fourTaps = Render(2);
    }
    ASSERT_EQ(filtered.size(), fourTaps.size());

    double sum = 0.0;
    std::size_t blocksOver = 0;
    std::size_t blocks = 0;
    std::size_t withShadows = 0;
    for (std::size_t i = 0; i < filtered.size(); ++i) {
        const Testing::PictureDifference difference = Testing::ComparePictures(fourTaps[i], filtered[i]);
        sum += difference.meanAbsolute;
        blocksOver += difference.blocksOver;
        blocks += difference.blocks;
        // Where the shadows change the picture, the two ways agree on them.
        const double shadows = Testing::ComparePictures(fourTaps[i], unshadowed[i]).meanAbsolute;
        if (shadows > shadowsSeen) {
            ++withShadows;
            EXPECT_LT(difference.meanAbsolute, 0.5 * shadows) << "picture " << i;
        }
    }
    // Without shadows in the pictures there would be nothing to compare.
    EXPECT_GE(withShadows, 3u);
    EXPECT_LE(sum / static_cast<double>(filtered.size()), 1.0);
    // Along the edges of shadows and in inside corners blocks may differ more,
    // but only a few.
    EXPECT_LE(static_cast<double>(blocksOver), 0.01 * static_cast<double>(blocks))
        << blocksOver << " of " << blocks << " blocks differ by more than " << Testing::blockBound << " levels";
}

} // namespace
