/*
 * Builds Shader programs from files and checks what they print, what reaches the log, and what
 * state GL reports afterwards. Build captures the printed text, and the tests pair it with the
 * link status, uniform values or program names read back from the driver. One group feeds in
 * missing, broken, empty or badly including files, another follows ownership through moves, and
 * one test builds the game's own programs. Uniforms can be set only after Use has made the program
 * current.
 */
#include "resources/Shader.h"

#include "support/TestSupport.h"

#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using oru::quor::Resources::Shader;
using namespace oru::quor::Testing;

const std::string vertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPos;
out vec3 colour;
uniform mat4 model;
void main() { colour = aPos; gl_Position = model * vec4(aPos, 1.0); }
)";
// Each of the three uniforms takes part in the output. One that did not could be dropped by the
// linker, its location would be -1, and setting it would quietly do nothing.
const std::string fragmentSource = R"(#version 330 core
in vec3 colour;
out vec4 FragColor;
uniform vec3 tint;
uniform float strength;
uniform int mode;
void main() { FragColor = vec4(colour * tint * strength + float(mode), 1.0); }
)";
// Compiles (a stage may lack main), but no program can be linked from it.
const std::string unmatchedFragmentSource = R"(#version 330 core
out vec4 FragColor;
void helper() { FragColor = vec4(1.0); }
)";
// The version line is valid, so it is the body that fails to compile and not the choice of GLSL
// version.
const std::string brokenFragmentSource = "#version 330 core\nvoid main() { this is not glsl; }\n";

// Writes one vertex and fragment pair known to work into a folder of the test's own. A failing
// test replaces or adds a single stage, so the messages it sees come from that stage.
class ShaderBuild : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_NE(UseHiddenGlContext(), nullptr);
        folder =
            MakeTestFolder(fs::temp_directory_path(),
                           std::string("shader-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteFile(folder / "good.vs.glsl", vertexSource);
        WriteFile(folder / "good.fs.glsl", fragmentSource);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Builds the program and returns what it printed.
    std::string Build(Shader& shader, const std::string& vertex, const std::string& fragment,
                      const std::string& geometry = "")
    {
        ::testing::internal::CaptureStdout();
        // The new program is moved into shader, and whatever program shader held before is
        // deleted. The result therefore depends only on this call's files.
        shader = Shader(vertex, fragment, geometry);
        return ::testing::internal::GetCapturedStdout();
    }

    // Asks the driver and not Shader::Linked. The status starts at 0, which is GL_FALSE, so a
    // query that fails counts as not linked.
    static GLint LinkStatus(const Shader& shader)
    {
        GLint status = 0;
        glGetProgramiv(shader.Id(), GL_LINK_STATUS, &status);
        return status;
    }

    fs::path folder;
};

TEST_F(ShaderBuild, TwoStageProgramLinksQuietlyAndTakesUniformsByName)
{
    Shader shader;
    const std::string printed = Build(shader, folder / "good.vs.glsl", folder / "good.fs.glsl");
    EXPECT_EQ(printed, "");
    ASSERT_EQ(LinkStatus(shader), GL_TRUE);
    GLint stages = 0;
    // This also relies on the stages staying attached after the link; if they were detached, the
    // count would be 0.
    glGetProgramiv(shader.Id(), GL_ATTACHED_SHADERS, &stages);
    EXPECT_EQ(stages, 2) << "an empty geometry path builds no geometry stage";

    shader.Use();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<std::uint32_t>(current), shader.Id());

    shader.SetInt("mode", 3);
    shader.SetFloat("strength", 0.25f);
    shader.SetVec3("tint", glm::vec3(1, 2, 3));
    glm::mat4 model(1.0f);
    model[3] = glm::vec4(4, 5, 6, 1); // a translation: checks column order
    shader.SetMat4("model", model);
    shader.SetFloat("notDeclared", 1.0f); // location -1: ignored, no error
    // Covers all the GL calls above it at once, including the write to an undeclared name, because
    // GL keeps an error until it is asked for.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GLint mode = 0;
    GLfloat strength = 0;
    std::array<GLfloat, 3> tint{};
    std::array<GLfloat, 16> matrix{};
    glGetUniformiv(shader.Id(), glGetUniformLocation(shader.Id(), "mode"), &mode);
    glGetUniformfv(shader.Id(), glGetUniformLocation(shader.Id(), "strength"), &strength);
    glGetUniformfv(shader.Id(), glGetUniformLocation(shader.Id(), "tint"), tint.data());
    glGetUniformfv(shader.Id(), glGetUniformLocation(shader.Id(), "model"), matrix.data());
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(strength, 0.25f);
    EXPECT_EQ(tint, (std::array<GLfloat, 3>{1, 2, 3}));
    // The array is stored column by column: x of the translation is column 3, row 0, so index 3 *
    // 4 + 0 = 12, and z is at 14. A transposed upload would put the 4 at index 3.
    EXPECT_EQ(matrix[12], 4.0f);
    EXPECT_EQ(matrix[14], 6.0f);
}

// The program goes with its owner: a move hands it over, an assignment over a
// built shader deletes that one's, and the last owner deletes it.
TEST_F(ShaderBuild, AShaderOwnsItsProgram)
{
    const std::string vertex = (folder / "good.vs.glsl").string();
    const std::string fragment = (folder / "good.fs.glsl").string();
    GLuint program = 0;
    {
        Shader first(vertex, fragment, "");
        program = first.Id();
        ASSERT_TRUE(glIsProgram(program));
        Shader moved(std::move(first));
        // The emptied shader must hold 0: its destructor still runs, and deleting program 0 does
        // nothing.
        EXPECT_EQ(first.Id(), 0u);
        EXPECT_EQ(moved.Id(), program);

        Shader assigned(vertex, fragment, "");
        const GLuint replaced = assigned.Id();
        // This assignment has to delete the replaced program itself, since no other object knows
        // its name any more.
        assigned = std::move(moved);
        EXPECT_EQ(assigned.Id(), program);
        EXPECT_FALSE(glIsProgram(replaced)) << "the overwritten shader's program is deleted";
        EXPECT_TRUE(glIsProgram(program));
        // Made current on purpose, so that the destructor at the end of the block meets a program
        // in use.
        assigned.Use();
    }
    // A current program is only flagged; it goes once another is made current.
    glUseProgram(0);
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderBuild, MissingGeometryFileGivesOpenCompileAndLinkErrorsAndKeepsTheProgram)
{
    const std::string missing = (folder / "absent.gs.glsl").string();
    Shader shader;
    const std::string printed = Build(shader, folder / "good.vs.glsl", folder / "good.fs.glsl", missing);

    const auto open = printed.find("ERROR opneing shader file: " + missing + " (No such file or directory)\n");
    const auto compile = printed.find("ERROR in Shader compilation\n");
    const auto link = printed.find("ERROR linking shader\n");
    // These come before the comparisons because npos is the largest value there is: with the link
    // message missing, the check that compile comes before link would pass.
    ASSERT_NE(open, std::string::npos) << printed;
    ASSERT_NE(compile, std::string::npos) << printed;
    ASSERT_NE(link, std::string::npos) << printed;
    EXPECT_LT(open, compile);
    EXPECT_LT(compile, link);
    EXPECT_NE(ReadLog().find("ERROR opneing shader file: " + missing + " (No such file or directory)\n"),
              std::string::npos);
    // A failed build still leaves a program name. A caller therefore cannot tell success from Id()
    // and has to ask for the link status.
    EXPECT_NE(shader.Id(), 0u);
    EXPECT_EQ(LinkStatus(shader), GL_FALSE);
}

TEST_F(ShaderBuild, CompileErrorPrintsTheInfoLogAndLogsIt)
{
    WriteFile(folder / "broken.fs.glsl", brokenFragmentSource);
    Shader shader;
    const std::string printed = Build(shader, folder / "good.vs.glsl", folder / "broken.fs.glsl");

    EXPECT_EQ(printed.find("ERROR opneing"), std::string::npos);
    const std::string header = "ERROR in Shader compilation\n";
    const auto at = printed.find(header);
    ASSERT_NE(at, std::string::npos) << printed;
    // The driver's own text follows the header and is logged as it is.
    const std::string infoLog =
        printed.substr(at + header.size(), printed.find('\n', at + header.size()) - at - header.size());
    // Must come before the log is searched: an empty string is found in any text, so the next
    // check would pass without proving anything.
    EXPECT_FALSE(infoLog.empty());
    EXPECT_NE(ReadLog().find(infoLog), std::string::npos);
    EXPECT_NE(printed.find("ERROR linking shader\n"), std::string::npos);
    EXPECT_NE(shader.Id(), 0u);
}

TEST_F(ShaderBuild, LinkErrorAloneWhenEveryStageCompiles)
{
    WriteFile(folder / "unmatched.fs.glsl", unmatchedFragmentSource);
    Shader shader;
    const std::string printed = Build(shader, folder / "good.vs.glsl", folder / "unmatched.fs.glsl");
    EXPECT_EQ(printed.find("ERROR in Shader compilation"), std::string::npos) << printed;
    // Searching backwards from position 0 can match only at the very start, so this means the link
    // message is the first thing printed.
    EXPECT_EQ(printed.rfind("ERROR linking shader\n", 0), 0u) << printed;
    EXPECT_EQ(printed.find("ERROR opneing"), std::string::npos) << printed;
    EXPECT_NE(shader.Id(), 0u);
}

TEST_F(ShaderBuild, EmptySourceFileIsReadButDoesNotCompile)
{
    WriteFile(folder / "empty.fs.glsl", "");
    Shader shader;
    const std::string printed = Build(shader, folder / "good.vs.glsl", folder / "empty.fs.glsl");
    // An empty file opens without trouble, and this sets it apart from a missing one, which gives
    // the open message as well.
    EXPECT_EQ(printed.find("ERROR opneing"), std::string::npos) << printed;
    EXPECT_NE(printed.find("ERROR in Shader compilation\n"), std::string::npos) << printed;
}

// The game's own programs, as the build placed them next to the executable.
TEST(GameShaders, EveryProgramCompilesAndLinksWithoutReport)
{
    ASSERT_NE(UseHiddenGlContext(), nullptr);
    const fs::path root = fs::path(QUORAX_BINARY_DIR) / "assets/Shader/OpenGL";
    struct Program {
        const char* vertex;
        const char* fragment;
        const char* geometry;
    };
    // The 8 has to match the number of rows. A spare element would hold null pointers, and the
    // loop reads the first character of geometry through one.
    const std::array<Program, 8> programs{{
        {"PhongShading/basic.vs.glsl", "PhongShading/basic.fs.glsl", ""},
        {"screen.vs.glsl", "screen.fs.glsl", ""},
        {"skybox.vs.glsl", "skybox.fs.glsl", ""},
        {"debuglight.vs.glsl", "debuglight.fs.glsl", ""},
        {"simple.vs.glsl", "simple.fs.glsl", ""},
        {"PhongShading/basic.vs.glsl", "PhongShading/MaterialMaps.fs.glsl", ""},
        {"ShadowMapping/ShadowsDepth.vs.glsl", "ShadowMapping/ShadowsDepth.fs.glsl",
         "ShadowMapping/ShadowsDepth.gs.glsl"},
        {"ShadowMapping/ShadowsDepthFace.vs.glsl", "ShadowMapping/ShadowsDepth.fs.glsl", ""},
    }};
    for (const Program& p : programs) {
        // An empty name has to stay empty: joined to root it would become the path of the folder,
        // and a geometry stage would be built from that.
        const std::string geometry = p.geometry[0] != '\0' ? (root / p.geometry).string() : std::string();
        ::testing::internal::CaptureStdout();
        Shader shader((root / p.vertex).string(), (root / p.fragment).string(), geometry);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << p.fragment;
        GLint status = 0;
        glGetProgramiv(shader.Id(), GL_LINK_STATUS, &status);
        EXPECT_EQ(status, GL_TRUE) << p.fragment;
    }
}

TEST_F(ShaderBuild, DefinesGoRightAfterTheVersionLineAndKeepTheFilesLineNumbers)
{
    // Compiles only with VALUE defined; line 4 of the file is wrong when BREAK is.
    WriteFile(folder / "defined.fs.glsl", "#version 330 core\nout vec4 FragColor;\n#ifdef BREAK\nint x = ;\n#endif\n"
                                          "void main() { FragColor = vec4(VALUE); }\n");
    const fs::path vertex = folder / "good.vs.glsl";
    const fs::path fragment = folder / "defined.fs.glsl";
    Shader shader;
    ::testing::internal::CaptureStdout();
    // The define supplies VALUE, which the file itself never sets, so a clean build proves that
    // the text reached the compiler.
    shader = Shader(vertex, fragment, "", "#define VALUE 0.5\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(shader.Linked());

    // Assigning over the working shader also shows that Linked answers for the new program and
    // does not keep the earlier result.
    EXPECT_NE(Build(shader, vertex, fragment), "") << "without the define it does not compile";
    EXPECT_FALSE(shader.Linked());

    ::testing::internal::CaptureStdout();
    shader = Shader(vertex, fragment, "", "#define VALUE 0.5\n#define BREAK\n");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("0:4("), std::string::npos) << printed;
    EXPECT_FALSE(Shader().Linked());
}

TEST_F(ShaderBuild, AnIncludedFileIsCompiledInAndMessagesKeepEachFilesLineNumbers)
{
    // Line 3 of the included file is wrong with BREAK_SHARED defined, line 5 of
    // the including file, after the include, with BREAK_OWN.
    WriteFile(folder / "shared.glsl", "uniform vec3 tint;\n#ifdef BREAK_SHARED\nint y = ;\n#endif\n"
                                      "vec3 Tinted(vec3 c) { return c * tint; }\n");
    // The include directive is indented by two spaces here, so blanks before it have to be
    // accepted too.
    WriteFile(folder / "including.fs.glsl", "#version 330 core\nout vec4 FragColor;\n  #include \"shared.glsl\"\n"
                                            "#ifdef BREAK_OWN\nint x = ;\n#endif\n"
                                            "void main() { FragColor = vec4(Tinted(vec3(1.0)), 1.0); }\n");
    const fs::path vertex = folder / "good.vs.glsl";
    const fs::path fragment = folder / "including.fs.glsl";
    Shader shader;
    EXPECT_EQ(Build(shader, vertex, fragment), "");
    ASSERT_TRUE(shader.Linked());
    // Location 0 is valid and -1 means absent, hence the comparison with 0 inclusive.
    EXPECT_GE(glGetUniformLocation(shader.Id(), "tint"), 0) << "the included uniform is the program's";

    for (const auto& [define, where] : {std::pair{"BREAK_SHARED", "1:3("}, std::pair{"BREAK_OWN", "0:5("}}) {
        ::testing::internal::CaptureStdout();
        shader = Shader(vertex, fragment, "", std::string("#define ") + define + "\n");
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(where), std::string::npos) << define << ":\n" << printed;
        EXPECT_FALSE(shader.Linked());
    }
}

// Covers two ways an include can fail: the file is not there, or it includes itself and would
// never end without the depth limit. Both give the same message form with a different reason.
TEST_F(ShaderBuild, AnIncludeThatCannotBeReadIsNamedAndNothingLinks)
{
    struct Case {
        const char* name;
        std::string included; // the file the fragment stage includes
        std::string content;  // what that file holds; empty: it is not written
        std::string reason;   // the message's reason
    };
    const std::vector<Case> cases{
        {"missing", "absent.glsl", "", "No such file or directory"},
        {"includes itself", "loop.glsl", "#include \"loop.glsl\"\n", "included more than 8 files deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.content.empty()) {
            WriteFile(folder / c.included, c.content);
        }
        // Written anew for each case, so the vertex stage and the including file stay valid apart
        // from the one include under test.
        WriteFile(folder / "including.fs.glsl", "#version 330 core\n#include \"" + c.included +
                                                    "\"\nout vec4 FragColor;\n"
                                                    "void main() { FragColor = vec4(1.0); }\n");
        Shader shader;
        const std::string printed = Build(shader, folder / "good.vs.glsl", folder / "including.fs.glsl");
        // The name in the message is the included file's full path, so an include is looked up in
        // the folder of the file that names it.
        EXPECT_NE(
            printed.find("ERROR opneing shader file: " + (folder / c.included).string() + " (" + c.reason + ")\n"),
            std::string::npos)
            << printed;
        EXPECT_FALSE(shader.Linked());
    }
}

} // namespace
