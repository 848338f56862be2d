/*
 * Checks how a Mesh binds its textures, draws, shares cached images and owns its GL buffers, and
 * how MaterialParameters reaches a program. A small probe program stands in for the game's
 * shaders: the tests let a mesh or material write to it, then read sampler units, bindings,
 * uniforms or a pixel back from GL. The GL context and its bindings outlive a single test, so the
 * tests set the state they depend on before they look at it.
 */
#include "tools/AssetPath.h"
#include "resources/Material.h"
#include "resources/Mesh.h"
#include "resources/Shader.h"

#include "support/TestSupport.h"

#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using oru::quor::Resources::MaterialParameters;
using oru::quor::Resources::Mesh;
using oru::quor::Resources::Shader;
using oru::quor::Resources::Texture;
using oru::quor::Resources::TextureType;
using oru::quor::Resources::Vertex;
using namespace oru::quor::Testing;

// Declares every sampler a mesh may bind, plain and with the material prefix, and
// uses them all so none is optimised away.
const std::string probeVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;
layout(location = 3) in vec3 aTangent;
layout(location = 4) in vec3 aBitangent;
out vec2 uv;
void main() { uv = aTexCoords + aNormal.xy + aTangent.xy + aBitangent.xy; gl_Position = vec4(aPos, 1.0); }
)";
// The sampled sum is scaled down so that it cannot show in the result: seven samples of at most 1
// add 0.0007, less than half a step of an 8-bit channel (about 0.002). The pixel read back is
// therefore drawColor alone, as long as smpMaterial is still zero.
const std::string probeFragment = R"(#version 330 core
struct Maps {
    sampler2D texture_diffuse1;
    sampler2D texture_diffuse2;
    sampler2D texture_specular1;
    sampler2D texture_normal1;
};
struct Phong { vec3 ambient; vec3 diffuse; vec3 specular; float shininess; };
in vec2 uv;
out vec4 FragColor;
uniform sampler2D texture_diffuse1;
uniform sampler2D texture_normal1;
uniform samplerCube depthMap;
uniform Maps material;
uniform Phong smpMaterial;
uniform vec3 drawColor;
void main()
{
    vec4 sum = texture(texture_diffuse1, uv) + texture(texture_normal1, uv) + texture(depthMap, vec3(uv, 1.0))
             + texture(material.texture_diffuse1, uv) + texture(material.texture_diffuse2, uv)
             + texture(material.texture_specular1, uv) + texture(material.texture_normal1, uv);
    FragColor = vec4(drawColor, 1.0) + 0.0001 * sum
              + 0.0001 * vec4(smpMaterial.ambient + smpMaterial.diffuse + smpMaterial.specular, smpMaterial.shininess);
}
)";

// These must match the sampler uniforms in probeFragment, with struct members spelled with a dot
// as glGetUniformLocation expects. ResetSamplers and Samplers both walk this list, so a sampler
// left out here is neither reset nor read.
const std::vector<std::string> samplerNames{
    "texture_diffuse1",          "texture_normal1",           "depthMap",
    "material.texture_diffuse1", "material.texture_diffuse2", "material.texture_specular1",
    "material.texture_normal1",
};

// Gives each test its own folder, named after the test, and a freshly built probe program, so
// uniform values set by one test cannot reach the next. The probe is made current in SetUp because
// plain glUniform calls write to the current program.
class MeshDraw : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(UseHiddenGlContext(), nullptr);
        folder = MakeTestFolder(fs::temp_directory_path(),
                                std::string("mesh-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteFile(folder / "probe.vs.glsl", probeVertex);
        WriteFile(folder / "probe.fs.glsl", probeFragment);
        probe = Shader((folder / "probe.vs.glsl").string(), (folder / "probe.fs.glsl").string(), "");
        probe.Use();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Sets every sampler to 9, so an untouched one is told apart from unit 0.
    void ResetSamplers() const
    {
        for (const std::string& name : samplerNames) {
            probe.SetInt(name, 9);
        }
    }

    // Reads the units back from the program itself. A name the program does not have gets location
    // -1, the query then writes nothing, and the entry stays -1, which differs from both a real
    // unit and the 9 of ResetSamplers.
    std::map<std::string, int> Samplers() const
    {
        std::map<std::string, int> units;
        for (const std::string& name : samplerNames) {
            GLint unit = -1;
            glGetUniformiv(probe.Id(), glGetUniformLocation(probe.Id(), name.c_str()), &unit);
            units[name] = unit;
        }
        return units;
    }

    // A binding query answers for the active unit, so the unit is switched first. Unit 0 is made
    // active again afterwards, so later binds in the test land where they expect.
    static GLuint BoundOn(int unit, GLenum binding)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        GLint name = 0;
        glGetIntegerv(binding, &name);
        glActiveTexture(GL_TEXTURE0);
        return static_cast<GLuint>(name);
    }

    // glGenTextures only reserves a name; the first bind turns it into a 2D texture. No image is
    // uploaded, since the tests that use it compare names and units and never sample. The texture
    // stays bound on the active unit.
    static Texture MadeTexture(TextureType type)
    {
        Texture texture;
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        texture.type = type;
        return texture;
    }

    // Binding to the cube map target fixes the kind of this name for good, so it could not be
    // bound as a 2D texture later.
    static GLuint MadeCubeMap()
    {
        GLuint cube = 0;
        glGenTextures(1, &cube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        return cube;
    }

    // Three default vertices are enough here, because the tests that call this look at bindings
    // and buffers and not at pixels.
    static Mesh Triangle(std::vector<Texture> textures)
    {
        std::vector<Vertex> vertices(3);
        return Mesh(vertices, {0, 1, 2}, std::move(textures), glm::vec3(1.0f));
    }

    fs::path folder;
    Shader probe;
};

TEST_F(MeshDraw, TexturesTakeUnitsInOrderAndTheDepthMapSkipsOneUnit)
{
    const Texture diffuse = MadeTexture(TextureType::Diffuse);
    const Texture normal = MadeTexture(TextureType::Normal);
    const GLuint cube = MadeCubeMap();

    ResetSamplers();
    // The mesh is a temporary, gone before the checks run. The textures must outlive it: deleting
    // one would set its binding back to 0, and diffuse is used again further down.
    Triangle({diffuse, normal}).BindTextures(probe.Id(), cube, false);
    auto units = Samplers();
    EXPECT_EQ(units["texture_diffuse1"], 0);
    EXPECT_EQ(units["texture_normal1"], 1);
    // The two textures take units 0 and 1, unit 2 is left out, and the depth map lands on 2 + 1 =
    // 3.
    EXPECT_EQ(units["depthMap"], 3);
    EXPECT_EQ(units["material.texture_specular1"], 9) << "no prefix: the material fallbacks stay untouched";
    EXPECT_EQ(BoundOn(0, GL_TEXTURE_BINDING_2D), diffuse.id);
    EXPECT_EQ(BoundOn(1, GL_TEXTURE_BINDING_2D), normal.id);
    EXPECT_EQ(BoundOn(3, GL_TEXTURE_BINDING_CUBE_MAP), cube);

    ResetSamplers();
    Triangle({}).BindTextures(probe.Id(), cube, false);
    // The same count without textures: 0 + 1 = 1, so unit 0 is skipped even when nothing is bound
    // there.
    EXPECT_EQ(Samplers()["depthMap"], 1);
    EXPECT_EQ(BoundOn(1, GL_TEXTURE_BINDING_CUBE_MAP), cube);

    // Without a depth map nothing is said about "depthMap".
    ResetSamplers();
    Triangle({diffuse}).BindTextures(probe.Id(), 0, false);
    EXPECT_EQ(Samplers()["depthMap"], 9);
}

// Two counters are told apart here. The unit follows the position in the list, while the number in
// the name counts within one type: the second diffuse map is third in the list, so it is
// texture_diffuse2 on unit 2.
TEST_F(MeshDraw, MaterialPrefixCountsPerTypeAndPointsMissingMapsAtUnitZero)
{
    const Texture first = MadeTexture(TextureType::Diffuse);
    const Texture specular = MadeTexture(TextureType::Specular);
    const Texture second = MadeTexture(TextureType::Diffuse);

    ResetSamplers();
    Triangle({first, specular, second}).BindTextures(probe.Id(), 0, true);
    auto units = Samplers();
    EXPECT_EQ(units["material.texture_diffuse1"], 0);
    EXPECT_EQ(units["material.texture_specular1"], 1);
    EXPECT_EQ(units["material.texture_diffuse2"], 2);
    EXPECT_EQ(units["material.texture_normal1"], 0) << "no normal map: unit 0";
    EXPECT_EQ(units["texture_diffuse1"], 9) << "the unprefixed name is not set";

    // The last call left texture_normal1 at 0. Putting 9 back proves that this call writes the
    // zeros itself.
    ResetSamplers();
    Triangle({first}).BindTextures(probe.Id(), 0, true);
    units = Samplers();
    EXPECT_EQ(units["material.texture_specular1"], 0);
    EXPECT_EQ(units["material.texture_normal1"], 0);
}

TEST_F(MeshDraw, FaceWithoutTexturesDrawsItsColourThroughTheVertexLayout)
{
    oru::pcg::Face face;
    // A quad covering clip space, as two triangles without indices.
    const std::array<std::array<float, 2>, 6> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
    for (const auto& c : corners) {
        // Eight floats make one vertex: position, normal, then texture coordinates. Six corners
        // give 48 floats and so the six vertices expected below.
        face.vertices.insert(face.vertices.end(), {c[0], c[1], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    }
    face.colour = {0.0f, 1.0f, 0.0f};
    Mesh mesh(face);
    EXPECT_TRUE(mesh.useColor);
    // Without indices no index buffer is made, and Draw has to take the vertices in their stored
    // order.
    EXPECT_EQ(mesh.Buffers().IndexBuffer(), 0u);
    EXPECT_NE(mesh.Buffers().VertexArray(), 0u);
    ASSERT_EQ(mesh.vertices.size(), 6u);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 64, 64);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Magenta is set beforehand, so a green pixel can come only from Draw writing the face's own
    // colour.
    probe.SetVec3("drawColor", glm::vec3(1, 0, 1));
    // 2D and cube samplers may not share a unit when drawing.
    probe.SetInt("depthMap", 7);
    mesh.Draw(probe.Id(), 0, false);
    std::array<std::uint8_t, 4> centre{};
    // The middle pixel lies on the diagonal shared by the two triangles, so it also shows that
    // they meet without a gap.
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre.data());
    EXPECT_EQ(centre, (std::array<std::uint8_t, 4>{0, 255, 0, 255}));

    // Both start at -1, so a query that wrote nothing would not pass for the expected value. Draw
    // has to unbind its vertex array and leave unit 0 active, or later GL calls would change this
    // mesh's state.
    GLint vao = -1, unit = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(unit, GL_TEXTURE0);
}

TEST_F(MeshDraw, FaceTexturesComeFromTheSharedCacheAndANormalMapBringsTangents)
{
    // Face paths are relative to the asset folder next to the executable.
    const std::string relative = "fixtures-" + std::to_string(getpid());
    // The asset folder is shared by whatever runs from this build, so the process id in the name
    // keeps two runs at once from writing or removing each other's images.
    const fs::path assets = oru::quor::GetAssetPath(relative);
    WritePng(assets / "diffuse.png", 2, 2, 3, Solid(2, 2, {200, 100, 50}));
    WritePng(assets / "normal.png", 2, 2, 3, Solid(2, 2, {128, 128, 255}));

    // Builds an equal but separate face on each call, so that the two meshes have nothing in
    // common but the image paths.
    auto makeFace = [&] {
        oru::pcg::Face face;
        const std::array<std::array<float, 4>, 6> corners{
            {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 0, 0, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}};
        for (const auto& c : corners) {
            face.vertices.insert(face.vertices.end(), {c[0], c[1], 0.0f, 0.0f, 0.0f, 1.0f, c[2], c[3]});
        }
        face.indices = {0, 1, 2, 3, 4, 5};
        face.diffuseTexture = relative + "/diffuse.png";
        face.normalMap = relative + "/normal.png";
        return face;
    };
    ::testing::internal::CaptureStdout();
    const Mesh first(makeFace());
    const Mesh second(makeFace());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Removed only after both meshes exist, since building them is what reads the images.
    fs::remove_all(assets);

    ASSERT_EQ(first.textures.size(), 2u);
    EXPECT_EQ(first.textures[0].type, TextureType::Diffuse);
    EXPECT_EQ(first.textures[1].type, TextureType::Normal);
    EXPECT_EQ(first.textures[0].path, oru::quor::GetAssetPath(relative + "/diffuse.png"));
    // Equal ids mean that the second mesh got the texture already loaded for that path and not a
    // copy.
    EXPECT_EQ(second.textures[0].id, first.textures[0].id);
    EXPECT_EQ(second.textures[1].id, first.textures[1].id);
    EXPECT_FALSE(first.useColor);
    EXPECT_NE(first.Buffers().IndexBuffer(), 0u);
    // Vertex 4 is the corner (4, 4) of the second triangle. Its edges from (0, 0) are (4, 4) with
    // uv (1, 1) and (0, 4) with uv (0, 1), so u grows along (4, 0) and v along (0, 4). Scaled to
    // length 1 these are the x and y axes; a result of length 4 would mean the scaling was lost.
    EXPECT_EQ(first.vertices[4].tangent, glm::vec3(1, 0, 0));
    EXPECT_EQ(first.vertices[4].bitangent, glm::vec3(0, 1, 0));
}

// Follows one set of GL names through a move construction and a move assignment. They must survive
// both, and go when the last mesh holding them leaves the inner block.
TEST_F(MeshDraw, MeshOwnsItsBuffersAndMovingHandsThemOver)
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    {
        Mesh original = Triangle({});
        vao = original.Buffers().VertexArray();
        vbo = original.Buffers().Buffer();
        ebo = original.Buffers().IndexBuffer();
        Mesh moved(std::move(original));
        // The emptied mesh must report 0, because its destructor still runs and GL ignores the
        // deletion of name 0. If it kept the names, it would free buffers that the new owner still
        // draws with.
        EXPECT_EQ(original.Buffers().VertexArray(), 0u);
        EXPECT_EQ(original.Buffers().Buffer(), 0u);
        EXPECT_EQ(moved.Buffers().VertexArray(), vao);

        Mesh assigned = Triangle({});
        const GLuint replacedVao = assigned.Buffers().VertexArray();
        assigned = std::move(moved);
        EXPECT_EQ(assigned.Buffers().VertexArray(), vao);
        EXPECT_FALSE(glIsVertexArray(replacedVao)) << "the overwritten mesh's array is freed";
        EXPECT_TRUE(glIsVertexArray(vao));
    }
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsBuffer(vbo));
    EXPECT_FALSE(glIsBuffer(ebo));
}

TEST_F(MeshDraw, MaterialSendsItsFourValuesToTheNamedProgram)
{
    MaterialParameters material;
    material.ambient = {0.1f, 0.2f, 0.3f};
    material.diffuse = {0.4f, 0.5f, 0.6f};
    material.specular = {0.7f, 0.8f, 0.9f};
    material.shininess = 16.0f;
    material.Apply(probe.Id());

    // Always fetches into three floats and returns the first count of them, so a single float such
    // as shininess is not compared with padding.
    auto read = [&](const char* name, int count) {
        std::array<GLfloat, 3> value{};
        glGetUniformfv(probe.Id(), glGetUniformLocation(probe.Id(), name), value.data());
        return std::vector<GLfloat>(value.begin(), value.begin() + count);
    };
    // Exact comparison is fine here: the values are stored as 32-bit floats and come back
    // unchanged.
    EXPECT_EQ(read("smpMaterial.ambient", 3), (std::vector<GLfloat>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(read("smpMaterial.diffuse", 3), (std::vector<GLfloat>{0.4f, 0.5f, 0.6f}));
    EXPECT_EQ(read("smpMaterial.specular", 3), (std::vector<GLfloat>{0.7f, 0.8f, 0.9f}));
    EXPECT_EQ(read("smpMaterial.shininess", 1), (std::vector<GLfloat>{16.0f}));

    // A material nobody fills in is sent with these values, so changing one changes how such
    // objects look.
    const MaterialParameters defaults;
    EXPECT_EQ(defaults.ambient, glm::vec3(0.2f));
    EXPECT_EQ(defaults.diffuse, glm::vec3(0.8f));
    EXPECT_EQ(defaults.specular, glm::vec3(0.5f));
    EXPECT_EQ(defaults.shininess, 32.0f);
}

} // namespace
