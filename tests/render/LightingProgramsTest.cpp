// Builds the room, model and shadow-depth programs from the build's asset folder
// and renders a small shadowed scene with them.
#include "render/DepthCompareSampler.h"
#include "render/PointLight.h"
#include "render/ShadowTransforms.h"
#include "resources/Shader.h"

#include "support/TestSupport.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace oru::quor::Renderer::OpenGL;

// Ends in a slash because the shader names are appended to it directly.
const std::string shaderDir = std::string(QUORAX_BINARY_DIR) + "/assets/Shader/OpenGL/";

// Compiles one stage and appends any compiler message to log. The stage is returned even when it
// failed; linking then fails too, and that is how BuildProgram notices.
GLuint CompileStage(const std::string& path, GLenum type, std::string& log)
{
    const std::string source = oru::quor::Resources::Shader::ReadSourceFile(path);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(source.empty()) << path;
    const char* text = source.c_str();
    const GLuint stage = glCreateShader(type);
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint ok = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[4096];
        // GL cuts a longer message to the buffer's size and ends it with a null, so it can be
        // appended as it is.
        glGetShaderInfoLog(stage, sizeof buffer, nullptr, buffer);
        log += path + ": " + buffer;
    }
    return stage;
}

// Returns 0 and fills log when a stage does not compile or the program does not link.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, const std::string& geometry,
                    std::string& log)
{
    // A braced list is evaluated from left to right, so the vertex stage's messages come before
    // the fragment stage's in the log.
    std::vector<GLuint> stages{CompileStage(shaderDir + vertex, GL_VERTEX_SHADER, log),
                               CompileStage(shaderDir + fragment, GL_FRAGMENT_SHADER, log)};
    // An empty name means a program without a geometry stage.
    if (!geometry.empty()) {
        stages.push_back(CompileStage(shaderDir + geometry, GL_GEOMETRY_SHADER, log));
    }
    const GLuint program = glCreateProgram();
    for (GLuint stage : stages) {
        glAttachShader(program, stage);
    }
    glLinkProgram(program);
    for (GLuint stage : stages) {
        // Deleting an attached shader only marks it; GL frees it together with the program. That
        // lets this one loop serve the failed link as well.
        glDeleteShader(stage);
    }
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char buffer[4096];
        glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
        log += std::string("link: ") + buffer;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Builds the four programs once per test suite and keeps them in static members for its tests.
// ShadowSceneTest derives from this class, so its suite builds and deletes its own set through the
// same two functions.
class LightingProgramsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(oru::quor::Testing::UseHiddenGlContext(), nullptr);
        glGetError(); // GLEW's probing may leave an enum error behind

        std::string log;
        basic = BuildProgram("PhongShading/basic.vs.glsl", "PhongShading/basic.fs.glsl", "", log);
        materialMaps = BuildProgram("PhongShading/basic.vs.glsl", "PhongShading/MaterialMaps.fs.glsl", "", log);
        shadowsDepth = BuildProgram("ShadowMapping/ShadowsDepth.vs.glsl", "ShadowMapping/ShadowsDepth.fs.glsl",
                                    "ShadowMapping/ShadowsDepth.gs.glsl", log);
        shadowsDepthFace =
            BuildProgram("ShadowMapping/ShadowsDepthFace.vs.glsl", "ShadowMapping/ShadowsDepth.fs.glsl", "", log);
        // Kept beyond this function so that SetUp can print the compiler's messages in each test
        // that fails for want of a program.
        buildLog = log;
    }

    static void TearDownTestSuite()
    {
        // GL ignores the name 0, so programs that failed to build need no special case.
        glDeleteProgram(basic);
        glDeleteProgram(materialMaps);
        glDeleteProgram(shadowsDepth);
        glDeleteProgram(shadowsDepthFace);
        // The context stays to the end of the process: ending GLFW here would
        // unload the GL driver before the leak check, and the driver's static
        // allocations would be reported with frames nothing can name.
    }

    // The build runs once, but its result is asserted before each test; a test body does not run
    // with a program missing.
    void SetUp() override
    {
        ASSERT_NE(basic, 0u) << buildLog;
        ASSERT_NE(materialMaps, 0u) << buildLog;
        ASSERT_NE(shadowsDepth, 0u) << buildLog;
        ASSERT_NE(shadowsDepthFace, 0u) << buildLog;
    }

    static inline GLuint basic = 0;
    static inline GLuint materialMaps = 0;
    static inline GLuint shadowsDepth = 0;
    static inline GLuint shadowsDepthFace = 0;
    static inline std::string buildLog;
};

TEST_F(LightingProgramsTest, ProgramsDeclareEveryUniformTheRendererSets)
{
    // GL reports -1 for a uniform that is declared but has no effect on the output, so each name
    // here must also be used by the shader. The field passed to PointLightUniformName starts with
    // the bracket that closes the index; 0 and 7 probe both ends of the array.
    const std::vector<std::string> lighting{"model",
                                            "view",
                                            "projection",
                                            "viewPos",
                                            "addedColor",
                                            "drawColor",
                                            "useDrawColor",
                                            "useNormalMapping",
                                            "NR_POINTLIGHTS_SET",
                                            "far_plane",
                                            "shadows",
                                            "depthMap",
                                            "texture_diffuse1",
                                            PointLightUniformName(0, "].position"),
                                            PointLightUniformName(7, "].quadratic"),
                                            LightPositionUniformName(0)};
    // These and the next list hold what only one of the two programs has; the shared names are
    // appended to each below.
    std::vector<std::string> basicOnly{"useTexture",          "texture_normal1",      "smpMaterial.ambient",
                                       "smpMaterial.diffuse", "smpMaterial.specular", "smpMaterial.shininess"};
    std::vector<std::string> materialOnly{"useMaterialMaps", "material.texture_diffuse1", "material.texture_specular1",
                                          "material.texture_normal1", "material.shininess"};
    basicOnly.insert(basicOnly.end(), lighting.begin(), lighting.end());
    materialOnly.insert(materialOnly.end(), lighting.begin(), lighting.end());
    for (const std::string& name : basicOnly) {
        EXPECT_NE(glGetUniformLocation(basic, name.c_str()), -1) << "Basic " << name;
    }
    for (const std::string& name : materialOnly) {
        EXPECT_NE(glGetUniformLocation(materialMaps, name.c_str()), -1) << "MaterialMaps " << name;
    }
    // Eight entries: one more than a room can have is not there.
    EXPECT_EQ(glGetUniformLocation(basic, PointLightUniformName(8, "].position").c_str()), -1);
    // The first and last matrix stand for the six cube faces this program takes together.
    for (const char* name : {"model", "far_plane", "lightPos", "shadowMatrices[0]", "shadowMatrices[5]"}) {
        EXPECT_NE(glGetUniformLocation(shadowsDepth, name), -1) << "ShadowsDepth " << name;
    }
    // The program for a single face takes one matrix in place of the six.
    for (const char* name : {"model", "far_plane", "lightPos", "shadowMatrix"}) {
        EXPECT_NE(glGetUniformLocation(shadowsDepthFace, name), -1) << "ShadowsDepthFace " << name;
    }
}

TEST_F(LightingProgramsTest, SetUniformsFillsTheIndexedLightEntry)
{
    for (GLuint program : {basic, materialMaps}) {
        // Setting a uniform acts on the program in use, while the reads below name their program
        // explicitly.
        glUseProgram(program);
        PointLight light;
        light.ambient = glm::vec3(0.1f, 0.2f, 0.3f);
        light.diffuse = glm::vec3(0.4f, 0.5f, 0.6f);
        light.constant = 2.0f;
        light.linear = 0.5f;
        light.quadratic = 0.125f;
        // The position is a separate argument, not part of the light. Entry 3 lies inside the
        // array, so an index that is ignored would leave it unset.
        SetPointLightUniforms(light, program, glm::vec3(7.0f, 8.0f, 9.0f), 3);

        // Reads a vector back through the name built for entry 3, so name and index are tested
        // along with the value.
        const auto read3 = [&](const char* field) {
            glm::vec3 value(0.0f);
            glGetUniformfv(program, glGetUniformLocation(program, PointLightUniformName(3, field).c_str()),
                           glm::value_ptr(value));
            return value;
        };
        const auto read1 = [&](const char* field) {
            float value = 0.0f;
            glGetUniformfv(program, glGetUniformLocation(program, PointLightUniformName(3, field).c_str()), &value);
            return value;
        };
        // Exact comparison is right here, as a float uniform is stored and returned without
        // conversion.
        EXPECT_EQ(read3("].position"), glm::vec3(7.0f, 8.0f, 9.0f));
        EXPECT_EQ(read3("].ambient"), light.ambient);
        EXPECT_EQ(read3("].diffuse"), light.diffuse);
        EXPECT_EQ(read1("].constant"), 2.0f);
        EXPECT_EQ(read1("].linear"), 0.5f);
        EXPECT_EQ(read1("].quadratic"), 0.125f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A floor 2.5 below the light and a low wall standing on it at x = wallX
// (z from -wallX / 5 to wallX / 5, 1 unit high), seen from straight above.
// Near, the floor behind the wall meets the light at 60 degrees; far, at 83.
class ShadowSceneTest : public LightingProgramsTest, public ::testing::WithParamInterface<float> {
  protected:
    static constexpr int imageSize = 512;
    // The image spans 64 units over 512 pixels, so one pixel covers 0.125 units of floor.
    static constexpr float halfExtent = 32.0f; // world units across half the image
    static constexpr float floorY = -2.5f;
    // The light at height 0 passes over the wall's top and meets the floor at wallX * 2.5 / 1.5,
    // so a wall at 5 throws its shadow as far as x = 8.33.
    static constexpr float wallTop = -1.5f;
    static constexpr float farPlane = 300.0f;

    void SetUp() override
    {
        LightingProgramsTest::SetUp();
        wallX = GetParam();
        // The half width is 1 for the wall at 5 and 4 for the wall at 20, so both look equally
        // wide from the light.
        wallHalfWidth = wallX / 5.0f;
        std::vector<float> vertices;
        const auto quad = [&](const std::array<glm::vec3, 4>& corners, const glm::vec3& normal) {
            // Two triangles that share the diagonal from corner 0 to corner 2.
            for (int index : {0, 1, 2, 0, 2, 3}) {
                const glm::vec3& p = corners[index];
                // Position and normal, then eight zeros for the texture coordinates and the two
                // remaining vectors, which matter little here because RenderScene turns textures
                // and normal mapping off.
                const float vertex[14] = {p.x, p.y, p.z, normal.x, normal.y, normal.z, 0, 0, 0, 0, 0, 0, 0, 0};
                vertices.insert(vertices.end(), vertex, vertex + 14);
            }
        };
        const float e = halfExtent;
        // The corners run counter-clockwise seen from above, in agreement with the upward normal.
        quad({glm::vec3(-e, floorY, -e), {-e, floorY, e}, {e, floorY, e}, {e, floorY, -e}}, {0, 1, 0});
        const float w = wallHalfWidth;
        // The wall is a single sheet whose normal points to -x, towards the light at the origin.
        quad({glm::vec3(wallX, floorY, -w), {wallX, floorY, w}, {wallX, wallTop, w}, {wallX, wallTop, -w}}, {-1, 0, 0});
        vertexCount = static_cast<GLsizei>(vertices.size() / 14);

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STATIC_DRAW);
        // Components per attribute in the order of the vertex array above; they have to add up to
        // its 14 floats.
        const int sizes[5] = {3, 3, 2, 3, 3};
        std::size_t offset = 0;
        for (GLuint location = 0; location < 5; ++location) {
            glEnableVertexAttribArray(location);
            // The stride is a whole vertex and the offset is in bytes, passed as a pointer as GL
            // expects for a bound buffer.
            glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, 14 * sizeof(float),
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<std::size_t>(sizes[location]);
        }

        // The room's depth cube map, made the way the renderer makes it.
        glGenTextures(1, &depthCube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, depthCube);
        // Passing no pixels reserves the storage; RenderShadowMap fills it.
        for (GLenum face = 0; face < 6; ++face) {
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_DEPTH_COMPONENT, shadowMapSize, shadowMapSize, 0,
                         GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        }
        // Nearest filtering returns one stored distance instead of a blend of near and far across
        // an edge.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        // Attaches all six faces at once as layers, which is what lets the geometry stage send
        // triangles to each face in a single draw.
        glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, depthCube, 0);
        // The framebuffer has depth only, so GL is told not to look for a colour buffer.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

        // The first buffer holds colour, the second depth. Drawing off screen makes the image size
        // independent of the hidden window.
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, imageSize, imageSize);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, imageSize, imageSize);
        glGenFramebuffers(1, &sceneFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // Needed in both passes: in the shadow map the surface nearest to the light has to win
        // over what lies behind it.
        glEnable(GL_DEPTH_TEST);
    }

    // The context lives on after the test, so the objects made in SetUp are given back here. The
    // programs are left alone, because the suite's other tests still use them.
    void TearDown() override
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &sceneFramebuffer);
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteTextures(1, &depthCube);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }

    // Fills the cube map with the scene as seen from the light. It has to run before RenderScene
    // is called with a shadow mode other than 0, which would otherwise read an unfilled map.
    void RenderShadowMap()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        // The viewport must cover the whole map; RenderScene sets its own, so the passes can
        // follow each other in any number.
        glViewport(0, 0, shadowMapSize, shadowMapSize);
        // With a layered attachment one clear empties all six faces.
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowsDepth);
        const std::array<glm::mat4, 6> faces = ShadowFaceMatrices(ShadowProjection(0.1f, farPlane), light);
        for (int i = 0; i < 6; ++i) {
            glUniformMatrix4fv(glGetUniformLocation(shadowsDepth, ShadowMatrixUniformName(i).c_str()), 1, GL_FALSE,
                               glm::value_ptr(faces[static_cast<std::size_t>(i)]));
        }
        glUniform1f(glGetUniformLocation(shadowsDepth, "far_plane"), farPlane);
        glUniform3fv(glGetUniformLocation(shadowsDepth, "lightPos"), 1, glm::value_ptr(light));
        // The vertices are already in world space, so the model matrix is the identity here and in
        // RenderScene.
        glUniformMatrix4fv(glGetUniformLocation(shadowsDepth, "model"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    }

    // Red channel of the top view, row 0 at the bottom (most negative screen y, i.e. largest z).
    // A lamp without diffuse light leaves only what a shadow cannot take away.
    std::vector<unsigned char> RenderScene(int shadowMode, const glm::vec3& lampDiffuse = glm::vec3(0.8f))
    {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        glViewport(0, 0, imageSize, imageSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(basic);
        const auto set3 = [&](const char* name, const glm::vec3& value) {
            glUniform3fv(glGetUniformLocation(basic, name), 1, glm::value_ptr(value));
        };
        // The eye looks straight down, so y cannot serve as the up vector. With -z as up, x runs
        // to the right and z grows towards the bottom of the image.
        const glm::mat4 view = glm::lookAt(glm::vec3(0, 20, 0), glm::vec3(0), glm::vec3(0, 0, -1));
        // Without perspective each pixel maps to the floor by a fixed scale, which FloorAt depends
        // on. The floor is 22.5 units below the eye, well within the depth range.
        const glm::mat4 projection = glm::ortho(-halfExtent, halfExtent, -halfExtent, halfExtent, 0.1f, 100.0f);
        glUniformMatrix4fv(glGetUniformLocation(basic, "view"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(glGetUniformLocation(basic, "projection"), 1, GL_FALSE, glm::value_ptr(projection));
        glUniformMatrix4fv(glGetUniformLocation(basic, "model"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
        set3("viewPos", glm::vec3(0, 20, 0));
        glUniform1i(glGetUniformLocation(basic, "useTexture"), 0);
        set3("drawColor", glm::vec3(1.0f));
        set3("addedColor", glm::vec3(1.0f));
        set3("smpMaterial.ambient", glm::vec3(1.0f));
        set3("smpMaterial.diffuse", glm::vec3(1.0f));
        // No highlight, so the brightness does not depend on where the eye is.
        set3("smpMaterial.specular", glm::vec3(0.0f));
        glUniform1f(glGetUniformLocation(basic, "smpMaterial.shininess"), 16.0f);
        glUniform1i(glGetUniformLocation(basic, "NR_POINTLIGHTS_SET"), 1);
        PointLight lamp;
        // The ambient part is what remains in full shadow; it is the reference for the dark
        // pixels.
        lamp.ambient = glm::vec3(0.1f);
        lamp.diffuse = lampDiffuse;
        lamp.linear = 0.0f; // no fall-off, so grazing-angle light still shows in 8 bits
        lamp.quadratic = 0.0f;
        SetPointLightUniforms(lamp, basic, light, 0);
        // If the program has no uniform of this name the location is -1, and GL ignores the call.
        glUniform1f(glGetUniformLocation(basic, "exposure"), 1.0f);
        set3(LightPositionUniformName(0).c_str(), light);
        glUniform1f(glGetUniformLocation(basic, "far_plane"), farPlane);
        // As the tests use it, 0 draws without shadows, 1 with a hard edge, 2 with a soft edge,
        // and 3 shows the stored distances.
        glUniform1i(glGetUniformLocation(basic, "shadows"), shadowMode);
        glUniform1i(glGetUniformLocation(basic, "useNormalMapping"), 0);
        // The number has to match the texture unit made active on the next line.
        glUniform1i(glGetUniformLocation(basic, "depthMap"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_CUBE_MAP, depthCube);
        // Goes back to unit 0, so later texture calls do not replace the map on unit 1.
        glActiveTexture(GL_TEXTURE0);
        // The soft shadows read the same map as a filtered comparison, as the renderer binds it.
        glUniform1i(glGetUniformLocation(basic, "depthMapFiltered"), static_cast<GLint>(depthCompareUnit));
        // The same cube map is bound a second time on its own unit, because a plain and a
        // comparing sampler may not share a unit within one draw.
        depthCompare.Bind(depthCube);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, vertexCount);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        std::vector<unsigned char> rgba(static_cast<std::size_t>(imageSize * imageSize * 4));
        // Rows arrive from the bottom up, and at 4 bytes per pixel they need no padding.
        glReadPixels(0, 0, imageSize, imageSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // World floor position of a pixel centre.
    static glm::vec2 FloorAt(int column, int row)
    {
        const float unitsPerPixel = 2.0f * halfExtent / imageSize;
        // Half a pixel is added to reach the centre: column 0 lies at x = -31.9375 and row 0 at z
        // = 31.9375. The y of the result holds the world's z.
        return {(static_cast<float>(column) + 0.5f) * unitsPerPixel - halfExtent,
                halfExtent - (static_cast<float>(row) + 0.5f) * unitsPerPixel};
    }

    // Works out the shadow from geometry alone, independent of the shaders, so it can serve as the
    // expected result. The y of floor is the world's z.
    bool InWallShadow(glm::vec2 floor) const
    {
        // The light is at the origin: a floor point is hidden when the ray to it
        // passes through the wall's rectangle at x = wallX.
        if (floor.x <= wallX) {
            return false;
        }
        // The part of the way from the light to the floor point at which the ray crosses the
        // wall's plane. With the wall at 5, x = 7 gives 0.714 and a height of -1.79, below the
        // top, so hidden; x = 9 gives 0.556 and -1.39, which passes over.
        const float scale = wallX / floor.x;
        return floorY * scale <= wallTop && std::abs(floor.y * scale) <= wallHalfWidth;
    }

    // -1 clearly lit, 1 clearly shadowed, 0 within `margin` of the shadow's edge.
    int Classify(glm::vec2 floor, float margin) const
    {
        // Counts hidden points among the nine at and around the given one, spaced by the margin.
        int shadowed = 0;
        for (float dx : {-margin, 0.0f, margin}) {
            for (float dz : {-margin, 0.0f, margin}) {
                const glm::vec2 near = floor + glm::vec2(dx, dz);
                // Past the floor's edge the map holds nothing, so the edge is no place to judge.
                if (std::abs(near.x) > halfExtent - 1.0f || std::abs(near.y) > halfExtent - 1.0f) {
                    return 0;
                }
                shadowed += InWallShadow(near) ? 1 : 0;
            }
        }
        // Only a unanimous result counts; a mixed one means that the edge runs through the
        // neighbourhood, and the pixel is not judged.
        return shadowed == 9 ? 1 : (shadowed == 0 ? -1 : 0);
    }

    // Has to stay at the origin, since InWallShadow assumes the rays start there.
    glm::vec3 light{0.0f};
    // SetUp replaces this and the half width with values from the test's parameter.
    float wallX = 5.0f;
    float wallHalfWidth = 1.0f;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertexCount = 0;
    GLuint depthCube = 0;
    DepthCompareSampler depthCompare;
    GLuint shadowFramebuffer = 0;
    GLuint sceneFramebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
};

// Lit floor must stay exactly as without shadows (no acne, even edge-on), and
// the shadow must reach within 0.3 units of the wall's foot (contact shadow),
// a little more with the soft edge, leaving there only the light a shadow
// cannot take (the fill).
TEST_P(ShadowSceneTest, ShadowModesDarkenExactlyTheWallsShadow)
{
    // One map serves all the images below, because neither the light nor the scene changes between
    // them.
    RenderShadowMap();
    // The two references: what lit floor must look like, and what must remain where the lamp is
    // fully blocked.
    const std::vector<unsigned char> unshadowed = RenderScene(0);
    const std::vector<unsigned char> ambientOnly = RenderScene(0, glm::vec3(0.0f));
    // Mode 1 is the hard shadow and 2 the soft one. The margin is 0.3 for the first; for the
    // second it is 0.4 with the wall at 5 and 0.7 with the wall at 20.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // The soft taps reach further along a floor seen edge-on from the light.
        const float margin = mode == 1 ? 0.3f : 0.3f + 0.02f * wallX;
        const std::vector<unsigned char> image = RenderScene(mode);
        int litPixelsChanged = 0;
        int litPixelsBright = 0;
        int litPixels = 0;
        int shadowPixelsLit = 0;
        int shadowPixels = 0;
        for (int row = 0; row < imageSize; ++row) {
            for (int column = 0; column < imageSize; ++column) {
                // Index of the pixel's red byte. Scene and lamp are colourless, so one channel is
                // enough.
                const std::size_t at = static_cast<std::size_t>((row * imageSize + column) * 4);
                const int kind = Classify(FloorAt(column, row), margin);
                if (kind < 0) {
                    ++litPixels;
                    litPixelsChanged += std::abs(image[at] - unshadowed[at]) > 1 ? 1 : 0; // acne, or leaking light
                    // Guards against a lamp too weak to tell light from shadow, with which both
                    // comparisons would pass without meaning anything.
                    litPixelsBright += image[at] > ambientOnly[at] + 20 ? 1 : 0;
                } else if (kind > 0) {
                    ++shadowPixels;
                    // A difference of 1 is allowed for rounding to 8 bits.
                    shadowPixelsLit += std::abs(image[at] - ambientOnly[at]) > 1 ? 1 : 0;
                }
            }
        }
        // Without enough shadow pixels the last check would hold trivially. The wall at 5 shades
        // about 8.9 square units, some 570 pixels before the margin is taken off.
        EXPECT_GT(shadowPixels, 200);
        // The lamp lights the floor well above what stays in the shadow.
        EXPECT_GT(litPixelsBright, litPixels * 9 / 10);
        // Not a single stray pixel is accepted, in the light or in the shadow.
        EXPECT_EQ(litPixelsChanged, 0);
        EXPECT_EQ(shadowPixelsLit, 0);
    }
}

TEST_P(ShadowSceneTest, DepthViewShowsStoredDistanceAndMarksShadow)
{
    RenderShadowMap();
    const std::vector<unsigned char> image = RenderScene(3);
    // The reverse of FloorAt: the floor point (-10, 0) falls in column 22 / 64 * 512 = 176 and row
    // 256.
    const auto pixel = [&](glm::vec2 floor) {
        const int column = static_cast<int>((floor.x + halfExtent) / (2.0f * halfExtent) * imageSize);
        const int row = static_cast<int>((halfExtent - floor.y) / (2.0f * halfExtent) * imageSize);
        const std::size_t at = static_cast<std::size_t>((row * imageSize + column) * 4);
        return glm::ivec3(image[at], image[at + 1], image[at + 2]);
    };
    // Lit floor at (-10, 0): grey of its distance over 25 units.
    const glm::ivec3 lit = pixel({-10.0f, 0.0f});
    // The point is 10 units along and 2.5 down, so 10.31 away, which gives a grey of 105. The
    // tolerance of 3 covers the map's resolution and rounding.
    const int expected = static_cast<int>(std::lround(std::sqrt(100.0 + 6.25) / 25.0 * 255.0));
    EXPECT_NEAR(lit.r, expected, 3);
    // Equal red and green show that the lit point is not tinted.
    EXPECT_EQ(lit.r, lit.g);
    // Behind the wall: the wall's distance, tinted red.
    const glm::ivec3 hidden = pixel({wallX * 1.4f, 0.0f});
    EXPECT_GT(hidden.r, hidden.g + 40);
}

// The far wall's shadow would end at x = 33.3, beyond the floor's edge at 32, so there it runs out
// of the scene and is judged only up to 31.
INSTANTIATE_TEST_SUITE_P(WallDistances, ShadowSceneTest, ::testing::Values(5.0f, 20.0f));

} // namespace
