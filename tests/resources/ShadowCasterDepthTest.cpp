#include "resources/Model.h"

#include "support/TestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

// The suit's stand-in for the shadow pass, drawn as depth next to the suit itself.

namespace {

namespace fs = std::filesystem;
using oru::quor::Resources::Model;
using oru::quor::Resources::shadowCasterTolerance;
using namespace oru::quor::Testing;

constexpr int pictureSize = 512;
constexpr float suitScale = 0.25f; // as the game loads it

GLuint CompileDepthProgram()
{
    const char* vertex = "#version 330 core\nlayout(location = 0) in vec3 aPos;\nuniform mat4 mvp;\n"
                         "void main() { gl_Position = mvp * vec4(aPos, 1.0); }\n";
    // Depth comes from the rasterized position, so an empty body is enough: there is no colour to
    // write.
    const char* fragment = "#version 330 core\nvoid main() {}\n";
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint stage = glCreateShader(type);
        glShaderSource(stage, 1, &source, nullptr);
        glCompileShader(stage);
        glAttachShader(program, stage);
        // Only marks the shader for deletion; being attached keeps it alive until the program is
        // deleted.
        glDeleteShader(stage);
    }
    glLinkProgram(program);
    return program;
}

// Depth of whatever draw() draws, seen along an axis with an orthographic box
// around the model: linear in distance, 0 at the box's near side.
template <typename Draw> std::vector<float> DepthPicture(GLuint program, const glm::mat4& mvp, Draw&& draw)
{
    GLuint depth = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, pictureSize, pictureSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // The framebuffer has depth only; without a colour attachment, OpenGL 3.3 needs draw and read
    // buffers set to none for it to be complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, pictureSize, pictureSize);
    // With the depth test off, OpenGL would not write depth either.
    glEnable(GL_DEPTH_TEST);
    // Pixels nothing is drawn on stay at exactly 1.0, which the test reads as background.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    draw();
    std::vector<float> picture(pictureSize * pictureSize);
    glReadPixels(0, 0, pictureSize, pictureSize, GL_DEPTH_COMPONENT, GL_FLOAT, picture.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depth);
    return picture;
}

TEST(ShadowCasterDepth, SuitsStandInShowsTheSuitsShapeWithAFractionOfItsTriangles)
{
    ASSERT_NE(UseHiddenGlContext(), nullptr);
    const fs::path path = fs::path(QUORAX_BINARY_DIR) / "assets/models/nanosuit/nanosuit.obj";
    ASSERT_TRUE(fs::exists(path));
    const Model suit(path.string(), glm::vec3(suitScale), 0, 0.0f);
    std::size_t suitTriangles = 0;
    for (const auto& mesh : suit.meshes) {
        suitTriangles += mesh.indices.size() / 3;
    }
    ASSERT_FALSE(suit.shadowCaster.Empty());
    EXPECT_LT(suit.shadowCaster.TriangleCount(), suitTriangles / 2);
    // Drawn without the triangles facing away: the depths below show the
    // nearest surface is kept.
    EXPECT_TRUE(suit.shadowCaster.Closed());

    const GLuint program = CompileDepthProgram();
    const glm::vec3 centre = suit.bounds.position;
    const float reach = 0.55f * std::max({suit.bounds.size.x, suit.bounds.size.y, suit.bounds.size.z});
    // In the model's own units: the depth range is 2 * reach.
    const float tolerance = shadowCasterTolerance / suitScale;
    // The view from above leans by 0.01 because lookAt cannot build a basis when the view
    // direction is parallel to the up vector.
    for (const glm::vec3 eye : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0.01f), glm::vec3(-1, 0, -1)}) {
        SCOPED_TRACE(testing::Message() << "seen from direction " << eye.x << " " << eye.y << " " << eye.z);
        // The eye sits reach away from the centre, so with planes at 0 and 2 * reach the centre
        // lands at depth 0.5.
        const glm::mat4 view = glm::lookAt(centre + reach * glm::normalize(eye), centre, glm::vec3(0, 1, 0));
        const glm::mat4 mvp = glm::ortho(-reach, reach, -reach, reach, 0.0f, 2.0f * reach) * view;
        const std::vector<float> full = DepthPicture(program, mvp, [&] {
            for (const auto& mesh : suit.meshes) {
                glBindVertexArray(mesh.Buffers().VertexArray());
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
            }
            glBindVertexArray(0);
        });
        const std::vector<float> standIn = DepthPicture(program, mvp, [&] { suit.shadowCaster.Draw(); });

        // Away from the suit's outline and from where one part passes in front
        // of another, the stand-in must show the same surface at about the same
        // depth; at those edges a shift under a pixel changes what a pixel shows.
        const float pixel = 2.0f * reach / pictureSize;
        const auto at = [&](int x, int y) { return full[static_cast<std::size_t>(y * pictureSize + x)]; };
        // Multiplying by 2 * reach turns depth into model units, and the factor cancels: a step
        // above 2 / 512, about 0.0039, is an edge. Surfaces tilted more than about 63 degrees from
        // facing the viewer are therefore skipped too.
        const auto onEdge = [&](int x, int y) {
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const float here = at(x, y);
                const float there = at(x + dx, y + dy);
                if ((here < 1.0f) != (there < 1.0f) || std::abs(here - there) * 2.0f * reach > 2.0f * pixel) {
                    return true;
                }
            }
            return false;
        };
        std::size_t covered = 0;
        std::size_t inside = 0;
        std::size_t differs = 0;
        // The outermost rows and columns are left out because onEdge reads all four neighbours
        // without a range check.
        for (int y = 1; y + 1 < pictureSize; ++y) {
            for (int x = 1; x + 1 < pictureSize; ++x) {
                const float suitDepth = at(x, y);
                covered += suitDepth < 1.0f ? 1 : 0;
                if (onEdge(x, y)) {
                    continue;
                }
                const float standInDepth = standIn[static_cast<std::size_t>(y * pictureSize + x)];
                inside += suitDepth < 1.0f ? 1 : 0;
                const bool sameCoverage = (suitDepth < 1.0f) == (standInDepth < 1.0f);
                const bool closeDepth = std::abs(suitDepth - standInDepth) * 2.0f * reach <= 3.0f * tolerance;
                // Background in both pictures is a match; where both are covered, the depths must
                // also agree.
                differs += sameCoverage && (suitDepth >= 1.0f || closeDepth) ? 0 : 1;
            }
        }
        ASSERT_GT(covered, 10000u) << "the suit fills a good part of the picture";
        // Integer division allows under half a percent: with 10000 pixels inside, 49 may differ
        // but 50 fail.
        EXPECT_LT(differs, inside / 200) << "of " << inside << " pixels inside the suit's outline and edges";
    }
    glDeleteProgram(program);
}

} // namespace
