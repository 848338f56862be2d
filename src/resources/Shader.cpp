/*
 * Builds a GL program from two or three source files and owns it through id. Each source is read
 * with its includes expanded, given the defines below its first line and compiled; then the stages
 * are linked and released. Errors are reported while building goes on: an unreadable file becomes
 * an empty source, and Linked tells whether a usable program came out. A GL context must be
 * current for construction, for use and when a program is released.
 */
#include "resources/Shader.h"

#include "tools/FileRead.h"
#include "tools/Log.h"
#include "tools/StartUpSteps.h"

#include <GL/glew.h>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <utility>

namespace oru::quor::Resources {

namespace {
// A longer log is cut to this size, its closing null included.
constexpr GLsizei infoLogSize = 1024;
// The longest of the game's sources is a few KiB.
constexpr std::size_t shaderFileLimit = 1024 * 1024;
// Far more than the game's sources need; a file that includes itself stops here.
constexpr int maxIncludeDepth = 8;

// The file name of a line #include "name" (spaces allowed around its parts), or
// an empty string for any other line.
std::string IncludedName(const std::string& line)
{
    // Skips the indentation, then the directive, then the gap before the quote. Text after the
    // closing quote is ignored, while a space between # and include makes it an ordinary line.
    std::size_t at = line.find_first_not_of(" \t");
    const std::string directive = "#include";
    if (at == std::string::npos || line.compare(at, directive.size(), directive) != 0) {
        return std::string();
    }
    at = line.find_first_not_of(" \t", at + directive.size());
    if (at == std::string::npos || line[at] != '"') {
        return std::string();
    }
    const std::size_t end = line.find('"', at + 1);
    // An unclosed quote and an empty name both give an empty string, so the caller leaves the line
    // for the GLSL compiler to judge.
    return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}
} // namespace

Shader::Shader(std::string vertexPath, std::string fragmentPath, std::string geometryPath, std::string defines)
{
    const StartUpStep step("programs");
    // An empty geometry path means a program without that stage.
    const bool hasGeometry = !geometryPath.empty();
    const std::string vertexSource = WithDefines(ReadSourceFile(vertexPath), defines);
    const std::string fragmentSource = WithDefines(ReadSourceFile(fragmentPath), defines);
    const std::string geometrySource = hasGeometry ? WithDefines(ReadSourceFile(geometryPath), defines) : std::string();

    const std::uint32_t vertex = CompileStage(vertexSource, GL_VERTEX_SHADER);
    const std::uint32_t fragment = CompileStage(fragmentSource, GL_FRAGMENT_SHADER);
    const std::uint32_t geometry = hasGeometry ? CompileStage(geometrySource, GL_GEOMETRY_SHADER) : 0;

    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    if (hasGeometry) {
        glAttachShader(id, geometry);
    }
    glLinkProgram(id);
    CheckLinkErrors(id);

    // Still attached, the stages are only marked here; GL frees them together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (hasGeometry) {
        glDeleteShader(geometry);
    }
}

Shader::~Shader()
{
    Release();
}

// The source is left with id 0, so its destructor deletes nothing.
Shader::Shader(Shader&& other) noexcept : id(std::exchange(other.id, 0)) {}

Shader& Shader::operator=(Shader&& other) noexcept
{
    // Without this check a self-assignment would delete the program it is meant to keep.
    if (this != &other) {
        Release();
        id = std::exchange(other.id, 0);
    }
    return *this;
}

void Shader::Release() noexcept
{
    if (id != 0) {
        glDeleteProgram(id);
    }
    id = 0;
}

void Shader::Use() const
{
    glUseProgram(id);
}

bool Shader::Linked() const
{
    // Starts as false, so an object that holds no program answers without asking GL.
    GLint linked = GL_FALSE;
    if (id != 0) {
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
    }
    return linked == GL_TRUE;
}

std::string Shader::WithDefines(std::string source, const std::string& defines)
{
    // An empty source stays empty, so a failed read does not turn into a source made of defines
    // alone.
    if (defines.empty() || source.empty()) {
        return source;
    }
    // After the #version line, which must come first; #line keeps the
    // compiler's line numbers those of the file.
    const std::size_t firstLineEnd = source.find('\n');
    const std::size_t at = firstLineEnd == std::string::npos ? source.size() : firstLineEnd + 1;
    // A source without a newline needs its only line ended first, or the defines would run on from
    // it.
    const std::string prefix = firstLineEnd == std::string::npos ? "\n" : "";
    source.insert(at, prefix + defines + "#line 2\n");
    return source;
}

// The setters write to the program in use, so Use must come first. The location is looked up on
// each call; for a name the program does not have it is -1, which GL ignores.
void Shader::SetInt(const std::string& name, int value) const
{
    glUniform1i(glGetUniformLocation(id, name.c_str()), value);
}

void Shader::SetFloat(const std::string& name, float value) const
{
    glUniform1f(glGetUniformLocation(id, name.c_str()), value);
}

void Shader::SetVec3(std::string name, glm::vec3 value) const
{
    glUniform3fv(glGetUniformLocation(id, name.c_str()), 1, glm::value_ptr(value));
}

void Shader::SetMat4(std::string name, glm::mat4 value) const
{
    // Not transposed, as glm stores matrices by column just as GL reads them.
    glUniformMatrix4fv(glGetUniformLocation(id, name.c_str()), 1, GL_FALSE, glm::value_ptr(value));
}

std::string Shader::ReadSourceFile(const std::string& path)
{
    std::string source;
    // One failed include fails the whole source, and the text gathered up to then is dropped.
    return ReadExpandedSource(path, 0, source) ? source : std::string();
}

bool Shader::ReadExpandedSource(const std::string& path, int depth, std::string& source)
{
    std::string text;
    std::string error;
    if (ReadRegularFile(path, shaderFileLimit, text, error) != FileRead::Read) {
        ReportError("ERROR opneing shader file: " + path + " (" + error + ")");
        return false;
    }
    // Includes are found relative to the file that names them: "lib/b.glsl" in shaders/a.frag is
    // shaders/lib/b.glsl, whose own includes are sought in shaders/lib.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    source.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::string name = IncludedName(line);
        if (name.empty()) {
            // getline removes the newline, and adding it back also ends a last line that had none,
            // so a following #line starts on its own line.
            source += line + '\n';
            continue;
        }
        const std::string includedPath = (folder / name).string();
        // The file first asked for has depth 0. Includes down to depth 8 are read, and one named
        // by a file at depth 8 is refused.
        if (depth + 1 > maxIncludeDepth) {
            ReportError("ERROR opneing shader file: " + includedPath + " (included more than " +
                        std::to_string(maxIncludeDepth) + " files deep)");
            return false;
        }
        std::string included;
        if (!ReadExpandedSource(includedPath, depth + 1, included)) {
            return false;
        }
        // The included lines count as a source string of their own; the lines
        // after them get their own numbers back.
        source += "#line 1 " + std::to_string(depth + 1) + "\n" + included;
        source += "#line " + std::to_string(lineNumber + 1) + " " + std::to_string(depth) + "\n";
    }
    return true;
}

// Returns the stage even when it did not compile; linking then fails as well, so one mistake in a
// source can be logged twice.
std::uint32_t Shader::CompileStage(const std::string& source, std::uint32_t stageType)
{
    const std::uint32_t stage = glCreateShader(stageType);
    const char* text = source.c_str();
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    CheckCompileErrors(stage);
    return stage;
}

void Shader::CheckCompileErrors(std::uint32_t stage)
{
    GLint success = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &success);
    if (success == 0) {
        // Zeroed, so it prints as an empty string should GL write nothing.
        std::array<GLchar, infoLogSize> infoLog{};
        glGetShaderInfoLog(stage, infoLogSize, nullptr, infoLog.data());
        std::cout << "ERROR in Shader compilation" << std::endl << infoLog.data() << std::endl;
        LogEvent(infoLog.data());
    }
}

void Shader::CheckLinkErrors(std::uint32_t program)
{
    GLint success = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &success);
    if (success == 0) {
        std::array<GLchar, infoLogSize> infoLog{};
        glGetProgramInfoLog(program, infoLogSize, nullptr, infoLog.data());
        std::cout << "ERROR linking shader" << std::endl << infoLog.data() << std::endl;
        LogEvent(infoLog.data());
    }
}

} // namespace oru::quor::Resources
